#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class LanguageDialog;
}

// Language File Setup: the user picks the language file the program uses.
class LanguageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LanguageDialog(QWidget *parent = nullptr);
    ~LanguageDialog() override;

    // Ok was pressed on a language other than the current one.
    bool Changed = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOkClick();

    std::unique_ptr<Ui::LanguageDialog> ui;
};
