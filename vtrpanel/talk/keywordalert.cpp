/*
 * Finds alert words in a line as plain substrings, and turns the word list into comma-separated
 * text and back.
 */
#include "keywordalert.h"

namespace KeywordAlert {

QString firstMatch(const QStringList& words, const QString& line)
{
    for (const QString& word : words) {
        if (!word.isEmpty() && line.contains(word, Qt::CaseInsensitive))
            return word;
    }
    return QString();
}

QString join(const QStringList& words)
{
    return words.join(QStringLiteral(", "));
}

QStringList parse(const QString& typed)
{
    QStringList words;
    for (const QString& part : typed.split(QLatin1Char(','))) {
        const QString word = part.trimmed();
        // Words differing only in case count as duplicates and the first spelling stays: "Admin,
        // admin,,help" gives Admin and help.
        if (!word.isEmpty() && !words.contains(word, Qt::CaseInsensitive))
            words << word;
    }
    return words;
}

} // namespace KeywordAlert
