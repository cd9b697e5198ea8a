#pragma once

#include <QByteArray>
#include <QList>

class Server;

namespace monitormetrics {

// The monitor's figures in the text format scrapers read: one series per watched server, labelled with its
// saved name (a name saved twice gets " (2)", " (3)", … so every series stays one of its own).
QByteArray render(const QList<Server*>& servers);

} // namespace monitormetrics
