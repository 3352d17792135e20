#pragma once

#include "core/fleet/RadioJob.h"
#include "core/link/Clock.h"

#include <QDialog>

#include <memory>
#include <optional>

class AppConfig;
class LocalizedTexts;
class PortAdapter;
class QCheckBox;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class QPushButton;

// The read and write dialogs: a progress bar, Ok to run the radio job and
// Cancel to leave. The dialog holds the radio's port from its showing until
// it closes; the job does the work and asks its questions through the
// dialog, which tells how each run ended in the language file's words.
class TransferDialog : public QDialog
{
    Q_OBJECT

public:
    ~TransferDialog() override;

    // The job Ok runs.
    RadioJob *job() const { return m_job.get(); }
    // How the last run ended; a failure before the first.
    const RadioOutcome &outcome() const { return m_outcome; }

protected:
    TransferDialog(const char *objectName, const char *caption, const RadioData &plan,
                   const RadioJob::Options &options, const AppConfig *config, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // Ok: a run of the job, when it may start.
    void startJob();
    // What a dialog sets up for the run about to start.
    virtual void prepareRun() {}
    // A run ended: the dealer hears how a failure ended it.
    virtual void jobEnded(const RadioOutcome &outcome);
    // How a failed run ended, in the language file's words; none when there
    // is nothing to tell (a completed run, a stop, a question the dealer
    // answered already).
    std::optional<QString> outcomeText(const RadioOutcome &outcome) const;
    // Closes the dialog in a moment, as after a failed open or a complete read.
    void closeSoon();
    const AppConfig *config() const { return m_config; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QVBoxLayout *contentLayout() const { return m_layout; }
    // What the bar is counting, as a screen reader names it between channels.
    void setProgressName(const QString &name);
    // Whether the port opened when the dialog was shown.
    bool portOpen() const { return m_portOpen; }

private:
    bool ask(const RadioJob::Question &question);
    // Why a run failed, as the language file says it.
    QString failureText(RadioOutcome::Reason reason, bool partlyWritten) const;
    void openPort();
    void updateOk();

    const AppConfig *m_config = nullptr;
    // The port goes after the job that uses it.
    std::unique_ptr<PortAdapter> m_port;
    std::unique_ptr<RadioJob> m_job;
    ClockTimer m_closeTimer;
    RadioOutcome m_outcome;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QVBoxLayout *m_layout = nullptr;
    LocalizedTexts *m_channelTexts = nullptr;
    QString m_progressName;
    bool m_portOpen = false;
    bool m_closing = false;
    bool m_telling = false; // how a run ended is being told
    // In this run the dealer answered Cancel to its failure, or was told the
    // radio is partly written: neither is said again.
    bool m_failureAsked = false;
    bool m_partlyWrittenTold = false;
};

// Read data From radio: the radio's memory into data of its own, which the
// main window takes over when the read completed.
class ReadRadioDialog : public TransferDialog
{
    Q_OBJECT

public:
    explicit ReadRadioDialog(const AppConfig *config, QWidget *parent = nullptr);
    // The last read completed; its data are readData().
    bool readDone() const;
    const RadioData &readData() const { return job()->readData(); }
    // The radio's identity block named no model: the data name the model it identified as.
    bool identityUnreadable() const { return job()->identityUnreadable(); }

    // For Verify Radio: titled with the caption, it reads as soon as it is
    // shown and closes without a word when the read completed, for the
    // differences to speak.
    void readAtOnce(const QString &caption);

protected:
    void showEvent(QShowEvent *event) override;
    void jobEnded(const RadioOutcome &outcome) override;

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

    bool keepsCopyFirst() const;
    void setKeepCopyFirst(bool keep);
    // The copy kept by the last Ok; empty when none was.
    QString keptCopy() const { return m_keptCopy; }
    // The phase the progress bar counts, named while a copy is kept first.
    QString phaseText() const;

protected:
    void prepareRun() override;
    void jobEnded(const RadioOutcome &outcome) override;

private:
    void showPhase(RadioJob::Stage stage);

    QCheckBox *m_keepCopy = nullptr;
    QLabel *m_phase = nullptr;
    LocalizedTexts *m_phaseTexts = nullptr;
    QString m_keptCopy;
};
