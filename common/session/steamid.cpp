/*
 * Converts 64-bit SteamIDs to their two text forms and back. The formatters first let
 * formatSpecial handle the forms they share, and build their own text when it returns nullptr. The
 * append helpers write no terminator and return the new end; finish terminates the text and
 * derives its length.
 */
#include "steamid.h"

#include <QStringList>

#include <cstring>

namespace {

enum AccountType
{
    kIndividual = 1,
    kBot = 4
};

unsigned accountType(quint64 id)
{
    // The account type is the four bits 52 to 55, just below the universe byte.
    return unsigned(id >> 52) & 0xF;
}

unsigned universe(quint64 id)
{
    return unsigned(id >> 56) & 0xFF;
}

unsigned accountNumber(quint64 id)
{
    return unsigned(id & 0xFFFFFFFFu);
}

// Digit by digit: snprintf costs more than the rest of a player entry together.
char* appendDecimal(char* out, quint64 v)
{
    // The largest 64-bit value has 20 decimal digits. They are produced lowest first and copied
    // out in reverse.
    char digits[20];
    int n = 0;
    // Runs at least once, so 0 gives "0".
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char* appendText(char* out, const char* text)
{
    const size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

// Everything but the individual form is shared by both texts; returns the end, or nullptr for an
// individual account.
char* formatSpecial(quint64 id, char* out)
{
    if (id == 0)
        return appendText(out, "INVALID");
    switch (accountType(id)) {
    case kIndividual:
        return nullptr;
    case kBot:
        return appendText(out, "BOT");
    default:
        return appendDecimal(out, id);
    }
}

// The longest text is 20 characters, for a full decimal or "STEAM_0:1:2147483647", so the
// terminator fits.
int finish(char (&out)[kSteamIdTextSize], char* end)
{
    *end = '\0';
    return int(end - out);
}

} // namespace

int formatSteamId3(quint64 id, char (&out)[kSteamIdTextSize])
{
    char* end = formatSpecial(id, out);
    if (!end) {
        end = appendText(out, "[U:");
        end = appendDecimal(end, universe(id));
        *end++ = ':';
        end = appendDecimal(end, accountNumber(id));
        *end++ = ']';
    }
    return finish(out, end);
}

int formatSteamId2(quint64 id, char (&out)[kSteamIdTextSize])
{
    char* end = formatSpecial(id, out);
    if (!end) {
        const unsigned account = accountNumber(id);
        end = appendText(out, "STEAM_0:");
        // The lowest bit is written apart from the rest: account 12345 gives 1 and 6172, and
        // parsing restores 6172 * 2 + 1.
        end = appendDecimal(end, account & 1);
        *end++ = ':';
        end = appendDecimal(end, account >> 1);
    }
    return finish(out, end);
}

QString formatSteamId3(quint64 id)
{
    char text[kSteamIdTextSize];
    return QString::fromLatin1(text, formatSteamId3(id, text));
}

QString formatSteamId2(quint64 id)
{
    char text[kSteamIdTextSize];
    return QString::fromLatin1(text, formatSteamId2(id, text));
}

quint64 parseSteamId(const QString& text)
{
    const QString t = text.trimmed();
    // Universe 1, individual type and instance 1, with the low 32 bits left free for the account
    // number.
    constexpr quint64 kIndividual = (quint64(1) << 56) | (quint64(1) << 52) | (quint64(1) << 32);
    bool ok = false;
    if (t.startsWith(QLatin1String("[U:1:")) && t.endsWith(QLatin1Char(']'))) {
        // Drops the five leading characters and the bracket: "[U:1:12345]" has 11, so 5 remain. An
        // empty or non-numeric account clears ok.
        const quint64 account = t.mid(5, t.size() - 6).toULongLong(&ok);
        return ok && account <= 0xFFFFFFFFull ? kIndividual | account : 0;
    }
    if (t.startsWith(QLatin1String("STEAM_"))) {
        // The first part, the leading digit, is not examined.
        const QStringList parts = t.mid(6).split(QLatin1Char(':'));
        if (parts.size() != 3)
            return 0;
        bool okParity = false;
        const quint64 parity = parts.at(1).toULongLong(&okParity);
        const quint64 half = parts.at(2).toULongLong(&ok);
        // A larger half would, once doubled, spill out of the 32 account bits into the instance.
        if (!ok || !okParity || parity > 1 || half > 0x7FFFFFFFull)
            return 0;
        return kIndividual | (half * 2 + parity);
    }
    const quint64 id = t.toULongLong(&ok);
    return ok ? id : 0;
}
