#pragma once

#include "simulatorconfig.h"

class QCommandLineParser;

// The command line of the simulator: every option is documented in --help.
namespace SimulatorOptions {

void addTo(QCommandLineParser& parser);
// Fills config from a processed parser; false with *error set when a value is unusable.
bool read(const QCommandLineParser& parser, SimulatorConfig* config, QString* error);

} // namespace SimulatorOptions
