#pragma once

#include <QByteArray>
#include <QList>

// The maps installed on the simulated server and its map cycle. The names are made up for the simulator.
namespace MapLibrary {

constexpr int kInstalledCount = 70;
constexpr int kCycleCount = 12;

const QList<QByteArray>& installedMaps();
// The first kCycleCount installed maps, starting with the default start map.
const QList<QByteArray>& mapCycle();
bool isInstalled(const QByteArray& name);
// The map after `current` in the cycle; the cycle's first map when current is not in it.
QByteArray nextInCycle(const QByteArray& current);

} // namespace MapLibrary
