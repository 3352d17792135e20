#pragma once

#include <QDialog>

class AppConfig;
class QComboBox;
class QPushButton;

// Model Information: the user picks a model and one of its bands.
class ModelDialog : public QDialog
{
    Q_OBJECT

public:
    // Shows the current model and band; a band the model lacks shows its first.
    ModelDialog(const QString &modelName, const QString &band, const AppConfig *config,
                QWidget *parent = nullptr);
    ~ModelDialog() override;

    QString modelName() const;
    QString bandLabel() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillLists();
    void modelChosen();

    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QComboBox *m_modelBox = nullptr;
    QComboBox *m_bandBox = nullptr;
    QString m_modelName;
    QString m_band;
    const AppConfig *m_config = nullptr;
};
