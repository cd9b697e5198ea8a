#include "apptranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

AppTranslations::AppTranslations(const QStringList& catalogues, const QLocale& locale)
{
    install(QStringLiteral("qtbase"), QLibraryInfo::location(QLibraryInfo::TranslationsPath), locale);
    for (const QString& catalogue : catalogues) {
        // A language we have no catalogue for reads the English texts, with their plural forms.
        if (install(catalogue, QStringLiteral(":/i18n"), locale) ||
            install(catalogue, QStringLiteral(":/i18n"), QLocale(QLocale::English, QLocale::UnitedStates)))
            ++m_loadedCatalogues;
    }
}

AppTranslations::~AppTranslations()
{
    for (auto it = m_translators.rbegin(); it != m_translators.rend(); ++it)
        QCoreApplication::removeTranslator(it->get());
}

bool AppTranslations::install(const QString& name, const QString& directory, const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>();
    // Looks for name_de_DE.qm, name_de.qm, ... along the locale's UI languages.
    if (!translator->load(locale, name, QStringLiteral("_"), directory))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    // Only the owning pointer moves, so the address Qt holds stays valid even when the vector
    // grows.
    m_translators.push_back(std::move(translator));
    return true;
}
