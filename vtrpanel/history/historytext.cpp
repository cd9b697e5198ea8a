/*
 * Turns stored times and action words into texts for the user and joins them into a one-line
 * summary. The table of action names holds only marked source texts; they are translated at each
 * call, so the language in use at that moment counts.
 */
#include "historytext.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The context must stay the same as in the QT_TRANSLATE_NOOP marks, or the names are not found in
// the translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("historytext", text);
}

} // namespace

QString historytext::dateTime(const QDateTime& when)
{
    return when.isValid() ? QLocale().toString(when.toLocalTime(), QLocale::ShortFormat) : QString();
}

QString historytext::date(const QDateTime& when)
{
    return when.isValid() ? QLocale().toString(when.toLocalTime().date(), QLocale::ShortFormat) : QString();
}

QString historytext::actionName(const QString& kind)
{
    static const struct
    {
        const char* word;
        const char* name;
    } kNames[] = {
        {"kick", QT_TRANSLATE_NOOP("historytext", "kick")},
        {"ban", QT_TRANSLATE_NOOP("historytext", "ban")},
        {"gag", QT_TRANSLATE_NOOP("historytext", "gag")},
        {"ungag", QT_TRANSLATE_NOOP("historytext", "ungag")},
        {"team", QT_TRANSLATE_NOOP("historytext", "team change")},
        {"map", QT_TRANSLATE_NOOP("historytext", "map change")},
        {"rcon", QT_TRANSLATE_NOOP("historytext", "rcon command")},
        {"unban", QT_TRANSLATE_NOOP("historytext", "unban")},
    };
    for (const auto& n : kNames) {
        if (kind == QLatin1String(n.word))
            return tr(n.name);
    }
    return kind; // a word a newer program wrote
}

QString historytext::lastAction(const QString& kind, const QString& admin, const QDateTime& when)
{
    if (kind.isEmpty())
        return QString();
    if (admin.isEmpty())
        return tr("%1, %2").arg(actionName(kind), dateTime(when));
    // One arg() call fills all three places in a single pass, so an admin name containing "%3"
    // stays as it is.
    return tr("%1 by %2, %3").arg(actionName(kind), admin, dateTime(when));
}
