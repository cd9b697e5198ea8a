/*
 * Judges whether text is usable as a plain file name, or rewrites it to form part of one. Both
 * ways share one ASCII character test; only the check lets dots through.
 */
#include "filenamerule.h"

namespace FileNameRule {

namespace {

constexpr int kMaxPlainLength = 64;

bool isPlainChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

} // namespace

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxPlainLength || name.startsWith(QLatin1Char('.')) ||
        name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (!isPlainChar(c) && c != QLatin1Char('.'))
            return false;
    return true;
}

// "a/b.c" becomes "a_b_c": one character out for each one in.
QString toNamePart(const QString& text, int maxLength)
{
    QString out;
    out.reserve(qMin(text.size(), maxLength));
    for (QChar c : text) {
        if (out.size() >= maxLength)
            break;
        out.append(isPlainChar(c) ? c : QLatin1Char('_'));
    }
    return out.isEmpty() ? QStringLiteral("_") : out;
}

} // namespace FileNameRule
