#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

// The translators of one program for one language: Qt's own texts (qtbase, from Qt's translation folder)
// and ours, embedded under :/i18n/ as <catalogue>_<language>.qm. Installed while the object lives.
class AppTranslations
{
public:
    // catalogues: ours, e.g. {"common", "vtrpanel"}; later ones win where both translate a text.
    // The locale's languages are tried in the user's order (de_AT, de, ...); without a catalogue for any of
    // them, the English one (which only gives the plural forms) is taken.
    explicit AppTranslations(const QStringList& catalogues, const QLocale& locale = QLocale());
    ~AppTranslations();
    AppTranslations(const AppTranslations&) = delete;
    AppTranslations& operator=(const AppTranslations&) = delete;

    // Our catalogues found for the locale or English (Qt's own is not counted: it may not be installed).
    int loadedCatalogues() const { return m_loadedCatalogues; }

private:
    bool install(const QString& name, const QString& directory, const QLocale& locale);

    std::vector<std::unique_ptr<QTranslator>> m_translators;
    int m_loadedCatalogues = 0;
};
