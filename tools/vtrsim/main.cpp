#include "simulator.h"
#include "simulatoroptions.h"
#include "vtrversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vtrsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VTR_VERSION));

    QCommandLineParser parser;
    SimulatorOptions::addTo(parser);
    parser.process(app); // --help, --version and unknown options end here

    SimulatorConfig config;
    QString error;
    if (!SimulatorOptions::read(parser, &config, &error)) {
        std::fprintf(stderr, "vtrsim: %s\n", qPrintable(error));
        return 2;
    }
    if (config.quiet)
        QLoggingCategory::setFilterRules(QStringLiteral("vtrsim.info=false"));

    Simulator simulator(config);
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "vtrsim: %s\n", qPrintable(error));
        return 1;
    }
    // Whoever started us reads these two lines to find the port and the certificate to pin.
    std::printf("listening on %u\n%s\n", unsigned(simulator.port()), qPrintable(simulator.fingerprint()));
    std::fflush(stdout);
    return app.exec();
}
