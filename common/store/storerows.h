#pragma once

#include "storerecords.h"

#include <QDateTime>
#include <QVariant>

class QSqlQuery;

// The store's rows as records, for every reader of them (searches, lookups, the JSON export). Each
// function reads the columns its *Columns text lists, in that order, from the query's current row.
namespace storerows {

extern const char kChatColumns[];   // of table chat as c
extern const char kBanColumns[];    // of table bans
extern const char kActionColumns[]; // of table actions

// A time column: milliseconds since the epoch, UTC; NULL and 0 ("never") are an invalid time.
QDateTime time(const QVariant& v);
quint64 steamId(const QVariant& v);

ChatRecord chat(const QSqlQuery& q);
BanRecord ban(const QSqlQuery& q);
ActionRecord action(const QSqlQuery& q);

} // namespace storerows
