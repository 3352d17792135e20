/*
 * Lets the dealer choose the address at which the inventory of radios is kept. The constructor
 * builds the form, puts it into the chosen language and fills in the address saved in the
 * preferences. From then on the text field holds the state: checkAddress() judges its form, and
 * test() opens what it names and leaves the outcome in the result label. Choosing a file ends in
 * the same test(), and accept() runs both before it saves the address, asking first when the
 * inventory could not be opened.
 */
#include "gui/records/RecordsDialog.h"

#include "core/records/RecordStore.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Preferences.h"
#include "gui/text/FileDialogs.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The window's sentences, by their place in the list RecordsText.
enum Sentence
{
    // The order here must match the string list in the constructor. The place is also the language
    // file's key, so KeepsNone, the ninth, is RecordsText.8; a sentence put in the middle would
    // shift the keys after it.
    Forms,
    Holds,
    CannotOpen,
    NotAnAddress,
    HoldsPassword,
    KeepAnyway,
    ChooseFile,
    SqliteFilter,
    KeepsNone,
};

} // namespace

RecordsDialog::RecordsDialog(AppConfig *config, QWidget *parent) : QDialog(parent), m_config(config)
{
    setObjectName(QStringLiteral("fRecords"));
    setWindowTitle(QStringLiteral("Records"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Being a child of the dialog is what lets the Localizer reach these sentences, and it
    // replaces them in place.
    m_words = new LocalizedTexts(
        QStringLiteral("RecordsText"),
        QStringList{
            QStringLiteral("Empty: the built-in inventory, %1. sqlite:FILE keeps it in another "
                           "file; postgresql://USER@HOST:PORT/DATABASE in a database that "
                           "several benches share (its password in ~/.pgpass); off keeps none."),
            QStringLiteral("%1 radios in %2."),
            QStringLiteral("The inventory %1 cannot be opened: %2"),
            QStringLiteral("%1 is no inventory's address: give sqlite:FILE, "
                           "postgresql://USER@HOST:PORT/DATABASE or off."),
            QStringLiteral("The address holds a password, and Preferences.ini is plain text: "
                           "keep the password in ~/.pgpass and leave it out of the address."),
            QStringLiteral("Keep this address anyway? No radio is taken by Clone Station until "
                           "the inventory can be opened."),
            QStringLiteral("Inventory File"),
            QStringLiteral("SQLite files (*.sqlite *.db);;All files (*)"),
            QStringLiteral("No inventory is kept: radios are programmed without a record.")},
        this);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("&Inventory:"), this);
    caption->setObjectName(QStringLiteral("lAddress"));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("edAddress"));
    m_address->setMinimumWidth(m_address->fontMetrics().averageCharWidth() * 60);
    caption->setBuddy(m_address);
    auto *browse = new QPushButton(QStringLiteral("&File..."), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    row->addWidget(caption);
    row->addWidget(m_address, 1);
    row->addWidget(browse);
    layout->addLayout(row);

    auto *forms = new QLabel(this);
    forms->setObjectName(QStringLiteral("stForms"));
    // Without this property the Localizer would treat the label's text as a caption to translate.
    forms->setProperty("staticText", true); // worded from RecordsText, with the path
    forms->setWordWrap(true);
    forms->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(forms);

    auto *testRow = new QHBoxLayout;
    auto *builtIn = new QPushButton(QStringLiteral("&Built In"), this);
    builtIn->setObjectName(QStringLiteral("btnBuiltIn"));
    auto *testButton = new QPushButton(QStringLiteral("&Test"), this);
    testButton->setObjectName(QStringLiteral("btnTest"));
    testRow->addWidget(builtIn);
    testRow->addWidget(testButton);
    testRow->addStretch();
    layout->addLayout(testRow);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("stResult"));
    m_result->setProperty("staticText", true);
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_result);
    layout->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &RecordsDialog::chooseFile);
    connect(builtIn, &QPushButton::clicked, m_address, &QLineEdit::clear);
    connect(testButton, &QPushButton::clicked, this, &RecordsDialog::test);
    connect(buttons, &QDialogButtonBox::accepted, this, &RecordsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The result shows once there is one: an empty line is nothing to read.
    m_result->hide();
    connect(m_address, &QLineEdit::textEdited, m_result, &QLabel::hide);

    // Must come before any sentence is read from m_words, or the label below would be filled with
    // the built-in English wording.
    Localizer::localize(this, m_config->languageFile(), true);
    forms->setText(m_words->item(Forms).arg(RecordStore::defaultUrl()));
    // Shows through while the field is empty, so the dealer sees which inventory an empty address
    // means.
    m_address->setPlaceholderText(RecordStore::defaultUrl());
    m_address->setText(m_config->preferences().value(Preferences::RecordsUrl).trimmed());
    m_address->setAccessibleDescription(forms->text());
}

QString RecordsDialog::address() const
{
    return m_address->text().trimmed();
}

QString RecordsDialog::resultText() const
{
    return m_result->text();
}

// Looks only at the form of the address and opens nothing. The reason is written to why only when
// the answer is false.
bool RecordsDialog::checkAddress(QString *why) const
{
    const QString text = address();
    if (text.isEmpty() || text == QLatin1String("off"))
        return true;
    // The prefix is 7 characters long, so "sqlite:" alone fails here, falls through to the URL
    // check and is refused for its scheme, while "sqlite:a" passes.
    if (text.startsWith(QLatin1String("sqlite:")) && text.size() > 7)
        return true;
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("postgresql") ||
                          url.scheme() == QLatin1String("postgres"))) {
        // USER:SECRET@HOST is refused with its own message; USER@HOST goes on.
        if (!url.password().isEmpty()) {
            *why = m_words->item(HoldsPassword);
            return false;
        }
        return true;
    }
    *why = m_words->item(NotAnAddress).arg(text);
    return false;
}

void RecordsDialog::showResult(const QString &text)
{
    m_result->setText(text);
    m_result->setVisible(!text.isEmpty());
}

// Returns true when the inventory opened and could be read, or when none is wanted; accept()
// relies on this to decide whether to ask. Every path leaves its outcome in the result label.
bool RecordsDialog::test()
{
    QString why;
    if (!checkAddress(&why)) {
        showResult(why);
        return false;
    }
    // The default stands in for an empty field only here; the field stays empty and is saved that
    // way.
    RecordStore store(address().isEmpty() ? RecordStore::defaultUrl() : address());
    if (store.isOff()) {
        showResult(m_words->item(KeepsNone));
        return true;
    }
    // Stays without a value when either opening or reading fails, so both share one message, with
    // the reason in why. An inventory with no radios yet still has a value, an empty list, and
    // counts as a success.
    std::optional<QList<RecordStore::Radio>> radios;
    if (store.open(&why))
        radios = store.radios({}, &why);
    if (!radios) {
        // Both values go in with one call, so a "%2" inside the address is not taken for a place
        // to fill.
        showResult(m_words->item(CannotOpen).arg(store.displayUrl(), why));
        return false;
    }
    showResult(m_words->item(Holds).arg(radios->size()).arg(store.displayUrl()));
    return true;
}

void RecordsDialog::chooseFile()
{
    // Dropping the 7 characters of "sqlite:" leaves the path: "sqlite:/data/a.sqlite" starts the
    // dialog at "/data/a.sqlite". Any other address, empty or "off" included, starts at the
    // built-in file.
    QString start = address();
    start = start.startsWith(QLatin1String("sqlite:"))
                ? start.mid(7)
                : RecordStore::defaultUrl().mid(7); // the built-in file's folder
    QFileDialog dialog(this, m_words->item(ChooseFile), start, m_words->item(SqliteFilter));
    // Save mode lets the dealer name a file that does not exist yet.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // an inventory is opened, not replaced
    dialog.setDefaultSuffix(QStringLiteral("sqlite"));
    FileDialogs::prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_address->setText(QStringLiteral("sqlite:") + dialog.selectedFiles().constFirst());
    test();
}

// A malformed address is refused outright and the window stays open; one that is well formed but
// fails test() may be kept if the dealer says yes. The test runs again on every Ok, since the
// field may have changed since the last one.
void RecordsDialog::accept()
{
    QString why;
    if (!checkAddress(&why)) {
        MessageBox::show(m_config->message(MessageCatalog::Message::Confirmation), why,
                         BoxKind::Info);
        return;
    }
    // A database that is down today may be up tomorrow: the dealer decides.
    if (!test() && MessageBox::show(m_config->message(MessageCatalog::Message::Confirmation),
                                    resultText() + u'\n' + m_words->item(KeepAnyway),
                                    BoxKind::YesNoDefaultNo) != BoxAnswer::Yes)
        return;
    m_config->preferences().setValue(Preferences::RecordsUrl, address());
    // The base class closes the window; any return above leaves it open with the preference
    // unchanged.
    QDialog::accept();
}
