/*
 * Holds pure text conversions: folding names, masking passwords, reading and writing SteamIDs, and
 * quoting user text for searches. The functions keep no state beyond regular expressions that are
 * built on first use. The SteamID parser and the two writers share one bit layout: universe from
 * bit 56, account type from bit 52, instance from bit 32 and the account number in the low 32
 * bits.
 */
#include "storetext.h"

#include <QRegularExpression>

namespace storetext {

QString foldName(const QString& name)
{
    // Decomposition splits an accented letter into its base and combining marks, which the loop
    // then drops. "Łódź" becomes "Łodz" here, "lodz" after the replacement of Ł.
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
            cat == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    // A few letters have no decomposition but are read as their plain form.
    out.replace(QChar(0x00DF), QLatin1String("ss")); // ß
    out.replace(QChar(0x00D8), QLatin1Char('o'));    // Ø
    out.replace(QChar(0x00F8), QLatin1Char('o'));    // ø
    out.replace(QChar(0x0141), QLatin1Char('l'));    // Ł
    out.replace(QChar(0x0142), QLatin1Char('l'));    // ł
    out.replace(QChar(0x0110), QLatin1Char('d'));    // Đ
    out.replace(QChar(0x0111), QLatin1Char('d'));    // đ
    return out.toCaseFolded();
}

QString maskPasswords(const QString& command)
{
    // name, then a quoted value or a bare one up to the next ; or blank.
    static const QRegularExpression rx(
        QStringLiteral("(\"?[^\\s;\"]*password[^\\s;\"]*\"?)(\\s+)(\"[^\"]*\"?|[^\\s;]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = command;
    // The name and the blanks are kept and the mask has a fixed length, so it does not show how
    // long the value was. The closing quote is optional in the pattern: an unfinished quoted value
    // is masked to the end of the text.
    out.replace(rx, QStringLiteral("\\1\\2********"));
    return out;
}

quint64 parseSteamId(const QString& text)
{
    const QString t = text.trimmed();
    constexpr quint64 kIndividualBase = 0x0110000100000000ULL; // universe 1, individual, desktop instance
    static const QRegularExpression steam3(QStringLiteral("^\\[?U:([0-9]):([0-9]{1,10})\\]?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression steam2(QStringLiteral("^STEAM_[0-5]:([01]):([0-9]{1,10})$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    QRegularExpressionMatch m = steam3.match(t);
    if (m.hasMatch()) {
        bool ok = false;
        const quint64 account = m.captured(2).toULongLong(&ok);
        // Ten digits can exceed 32 bits; a larger account would spill into the instance bits.
        if (!ok || account == 0 || account > 0xFFFFFFFFULL)
            return 0;
        const quint64 universe = m.captured(1).toULongLong();
        // "[U:1:22202]" gives 0x0110000100000000 + 22202 = 76561197960287930.
        return (universe << 56) | (1ULL << 52) | (1ULL << 32) | account;
    }
    m = steam2.match(t);
    if (m.hasMatch()) {
        bool ok = false;
        const quint64 half = m.captured(2).toULongLong(&ok);
        // The middle digit is the account's lowest bit: "STEAM_0:1:11101" is 11101 * 2 + 1 =
        // 22203. The digit after STEAM_ is ignored and universe 1 is used.
        const quint64 account = half * 2 + m.captured(1).toULongLong();
        if (!ok || account == 0 || account > 0xFFFFFFFFULL)
            return 0;
        return kIndividualBase | account;
    }
    if (digits.match(t).hasMatch()) {
        bool ok = false;
        // Twenty digits can overflow 64 bits; ok is then false and the result is 0.
        const quint64 id = t.toULongLong(&ok);
        // Only the 64-bit form: a short number is more likely part of an address or a name.
        if (ok && (id >> 52) != 0)
            return id;
    }
    return 0;
}

namespace {
bool isIndividual(quint64 id)
{
    // Checks the type bits and a nonzero account. The instance is not looked at, and the text
    // forms do not carry it.
    return ((id >> 52) & 0xF) == 1 && (id & 0xFFFFFFFFULL) != 0;
}
} // namespace

QString steamId3Text(quint64 id)
{
    if (!isIndividual(id))
        return QString::number(id);
    return QStringLiteral("[U:%1:%2]").arg((id >> 56) & 0xFF).arg(id & 0xFFFFFFFFULL);
}

QString steamId2Text(quint64 id)
{
    if (!isIndividual(id))
        return QString::number(id);
    const quint64 account = id & 0xFFFFFFFFULL;
    // The inverse of the split in parseSteamId(): 22202 gives 0 and 11101. The universe is written
    // as 0 whatever the id holds.
    return QStringLiteral("STEAM_0:%1:%2").arg(account & 1).arg(account >> 1);
}

bool isAddressPrefix(const QString& text)
{
    // Checks the shape only: "10." and "999.1" pass, while "10" and "1.2.3.4." do not.
    static const QRegularExpression rx(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{0,3}){1,3}$"));
    return rx.match(text.trimmed()).hasMatch();
}

QString ftsPhrase(const QString& text)
{
    QString inner = text;
    // say "hi" becomes "say ""hi""", so quotes in the text cannot end the phrase early.
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString ftsAllWords(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // Punctuation is dropped and underscores stay within a word: "hello, world!" gives "hello"
    // "world", each in its quotes.
    const QStringList words = text.split(separators, Qt::SkipEmptyParts);
    QStringList terms;
    terms.reserve(words.size());
    for (const QString& w : words)
        terms.append(ftsPhrase(w));
    return terms.join(QLatin1Char(' '));
}

QString likeAnywhere(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        // The backslash must be escaped too, or one in the text would cancel the next character's
        // meaning: 50%_a becomes %50\%\_a%. SQLite has no default escape character, so the query
        // needs ESCAPE '\'.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QVariant bindable(const QVariant& value)
{
    // Qt binds a null QString as SQL NULL, while QLatin1String("") makes an empty string that is
    // not null. Nulls of other types pass through unchanged.
    if (value.userType() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    return value;
}

} // namespace storetext
