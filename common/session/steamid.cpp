/*
 * Turns a 64-bit Steam id into its two text forms. Both formatters first let a shared helper write
 * the special cases and build the bracketed or STEAM_0 form only when it returns null. The text is
 * written straight into the caller's buffer, each append step handing on the new end, and the zero
 * comes last.
 */
#include "steamid.h"

#include <cstring>

namespace {

enum AccountType
{
    kIndividual = 1,
    kBot = 4
};

unsigned accountType(quint64 id)
{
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
    // The largest 64-bit value has exactly 20 digits.
    char digits[20];
    int n = 0;
    // The body runs at least once, so 0 gives "0" and not an empty text.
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
    // Tested first, since a zero id has account type 0 and would otherwise be printed as the
    // number "0".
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

int finish(char (&out)[kSteamIdTextSize], char* end)
{
    *end = '\0';
    // The length leaves out the zero.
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
        // For example 0x0110000100000005 has universe 1 and account 5, giving "[U:1:5]".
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
        // The lowest bit goes first and the rest follows halved: account 5 gives "STEAM_0:1:2".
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
