/*
 * Swaps the translators the application asks for Qt's own texts. Applying a locale takes out the
 * earlier translators, sets the default QLocale, then installs a small table for Chinese and the
 * qtbase file of that locale. Both are children of this object, which uninstalls them when it is
 * destroyed.
 */
#include "gui/text/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace {

// Texts Qt's shipped Chinese translation lacks (contexts renamed in Qt 6).
class ChineseGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;

    // No file is loaded into this translator, so the base class would call it empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        struct Gap
        {
            const char *context, *source, *text;
        };
        static const Gap gaps[] = {
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "File", "文件"},
            {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QAbstractFileIconProvider", "File Folder", "文件夹"},
        };
        for (const Gap &gap : gaps) {
            if (!std::strcmp(context, gap.context) && !std::strcmp(source, gap.source))
                return QString::fromUtf8(gap.text);
        }
        // A null string means not found, and Qt goes on to the next translator.
        return QString();
    }
};

} // namespace

QtTranslation::QtTranslation(QObject *parent) : QObject(parent)
{}

QtTranslation::~QtTranslation()
{
    for (QTranslator *installed : {m_translator, m_gaps}) {
        if (installed)
            QCoreApplication::removeTranslator(installed);
    }
}

QString QtTranslation::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslation::apply(const QString &locale)
{
    if (locale == m_locale)
        return true;
    for (QTranslator *installed : {m_translator, m_gaps}) {
        if (installed) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
    }
    m_translator = m_gaps = nullptr;
    m_locale = locale;
    // Dates, month names and file types in Qt's dialogs follow the language too.
    QLocale::setDefault(locale.isEmpty() ? QLocale::c() : QLocale(locale));
    // Qt's source texts are English, so "en" or "en_GB" needs no translator.
    if (locale.isEmpty() || locale.startsWith(QLatin1String("en")))
        return true;
    if (locale.startsWith(QLatin1String("zh"))) {
        m_gaps = new ChineseGaps(this);
        // Qt asks the translator installed last first. The qtbase file goes in after this table,
        // so the table answers only what that file lacks.
        QCoreApplication::installTranslator(m_gaps);
    }
    auto *translator = new QTranslator(this);
    // load also tries shorter names: for "de_DE" it falls back to qtbase_de.
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    m_translator = translator;
    return true;
}
