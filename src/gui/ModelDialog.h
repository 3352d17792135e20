#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ModelDialog;
}

// Model Information: the user picks a model and one of its bands.
class ModelDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ModelDialog(QWidget *parent = nullptr);
    ~ModelDialog() override;

    QString modelName() const;
    QString bandLabel() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void cbCopmutChange();

    std::unique_ptr<Ui::ModelDialog> ui;
};
