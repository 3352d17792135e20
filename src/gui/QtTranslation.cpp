/*
 * Keeps at most one qtbase translation installed in the application, replacing it when the locale
 * changes and removing it on destruction.
 */
#include "gui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslation::QtTranslation(QObject *parent) : QObject(parent)
{}

QtTranslation::~QtTranslation()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
}

QString QtTranslation::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslation::apply(const QString &locale)
{
    if (locale == m_locale)
        return true;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    m_locale = locale;
    // Qt's built-in texts are English, so "en" or "en_US" needs no file once the previous
    // translator is gone.
    if (locale.isEmpty() || locale.startsWith(QLatin1String("en")))
        return true;
    auto *translator = new QTranslator(this);
    // For "de" this loads qtbase_de from Qt's translations folder.
    if (!translator->load(QStringLiteral("qtbase_") + locale, folder())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    m_translator = translator;
    return true;
}
