#include "steamid.h"

#include <cstdio>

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

// Everything but the individual form is shared by both texts.
bool formatSpecial(quint64 id, QString* out)
{
    if (id == 0) {
        *out = QStringLiteral("INVALID");
        return true;
    }
    switch (accountType(id)) {
    case kIndividual:
        return false;
    case kBot:
        *out = QStringLiteral("BOT");
        return true;
    default:
        *out = QString::number(id);
        return true;
    }
}

} // namespace

// Player updates build these texts for up to 64 players at a time, so they are formatted into a
// stack buffer rather than through QString::arg.
QString formatSteamId3(quint64 id)
{
    QString special;
    if (formatSpecial(id, &special))
        return special;
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "[U:%u:%u]", universe(id), accountNumber(id));
    return QString::fromLatin1(buf, n);
}

QString formatSteamId2(quint64 id)
{
    QString special;
    if (formatSpecial(id, &special))
        return special;
    const unsigned account = accountNumber(id);
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "STEAM_0:%u:%u", account & 1, account >> 1);
    return QString::fromLatin1(buf, n);
}
