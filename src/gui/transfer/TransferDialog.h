#pragma once

#include "core/link/SerialSession.h"

#include <QDialog>

#include <memory>

class AppConfig;
class LocalizedTexts;
class QCheckBox;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class QPushButton;

// The read and write dialogs: a progress bar, Ok to start a transfer and
// Cancel to leave; the session behind them does the work and the dialog puts
// its notices in the language file's words.
class TransferDialog : public QDialog
{
    Q_OBJECT

public:
    ~TransferDialog() override;

    SerialSession *session() const { return m_session; }

protected:
    // The port the dialog's session opens when the dialog is shown.
    PortAdapter *port() const { return m_port.get(); }
    QProgressBar *progressBar() const { return m_progressBar; }
    TransferDialog(SerialSession::Kind kind, const char *objectName, const char *caption,
                   const AppConfig *config, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // Ok: the session's transfer, unless a dialog does more.
    virtual void startTransfer();
    // Lets another session of the dialog show progress and its notices as this one's do.
    void attach(SerialSession *session, bool quietOnCompletion);
    // A completed read closes the dialog without its message.
    void setQuietOnCompletion(bool quiet) { m_quietOnCompletion = quiet; }
    const AppConfig *config() const { return m_config; }
    QVBoxLayout *contentLayout() const { return m_layout; }
    // What the bar is counting, as a screen reader names it between channels.
    void setProgressName(const QString &name);

private:
    const AppConfig *m_config = nullptr;
    std::unique_ptr<PortAdapter> m_port;
    SerialSession *m_session = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QVBoxLayout *m_layout = nullptr;
    LocalizedTexts *m_channelTexts = nullptr;
    QString m_progressName;
    bool m_quietOnCompletion = false;
};

// Read data From radio: the radio's memory into data of its own, which the
// main window takes over when the read completed.
class ReadRadioDialog : public TransferDialog
{
    Q_OBJECT

public:
    explicit ReadRadioDialog(const AppConfig *config, QWidget *parent = nullptr);
    bool readDone() const { return session()->readDone(); }
    const RadioData &readData() const { return session()->readData(); }

    // For Verify Radio: titled with the caption, it reads as soon as it is
    // shown and closes without a word when the read completed, for the
    // differences to speak.
    void readAtOnce(const QString &caption);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_atOnceCaption;
};

// Write data to radio: the data it is given into the radio. With "Keep a
// copy of what the radio holds first", Ok reads the radio into the backup
// folder first and writes only after that copy was kept.
class WriteRadioDialog : public TransferDialog
{
    Q_OBJECT

public:
    WriteRadioDialog(const RadioData &toWrite, const AppConfig *config, QWidget *parent = nullptr);
    ~WriteRadioDialog() override;

    bool keepsCopyFirst() const;
    void setKeepCopyFirst(bool keep);
    // The copy kept by the last Ok; empty when none was.
    QString keptCopy() const { return m_keptCopy; }
    // The phase the progress bar counts, named while a copy is kept first.
    QString phaseText() const;

protected:
    void startTransfer() override;
    void done(int result) override;

private:
    void copyEnded();
    void copyFailed();

    void showPhase(int phase);

    QCheckBox *m_keepCopy = nullptr;
    QLabel *m_phase = nullptr;
    LocalizedTexts *m_phaseTexts = nullptr;
    std::unique_ptr<PortAdapter> m_copyPort;
    SerialSession *m_copySession = nullptr;
    bool m_copying = false;
    QString m_keptCopy;
};
