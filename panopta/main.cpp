#include "headlessmonitor.h"
#include "highdpi.h"
#include "mainwindow.h"
#include "monitorcommandline.h"
#include "monitorcore.h"
#include "programstart.h"
#include "programstore.h"
#include "savedserverlist.h"
#include "vtrresources.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

const ProgramIdentity kIdentity{QStringLiteral("Panopta"),
                                {QStringLiteral("common"), QStringLiteral("panopta")}};

bool startMetrics(MonitorCore& core, const MonitorCommandLine& commandLine)
{
    if (!commandLine.servesMetrics())
        return true;
    QString error;
    if (!core.startMetrics(commandLine.metricsAddress(), commandLine.metricsPort(),
                           commandLine.metricsAllowRemote(), &error)) {
        std::fprintf(
            stderr, "panopta: %s\n",
            qPrintable(QCoreApplication::translate("MonitorCommandLine", "cannot serve the figures: %1")
                           .arg(error)));
        return false;
    }
    return true;
}

// The console's saved servers; written back at the end only if this run changed them (a password moved into
// the credential store), and never over a list the console changed meanwhile.
template <typename Run> int withSavedServers(Run run)
{
    auto list = std::make_unique<SavedServerList>();
    savedServers = list.get();
    int result = 0;
    {
        // Made before the servers, which write into it; closed after them.
        const ProgramStore playerStore;
        result = run(*savedServers);
    }
    savedServers = nullptr;
    list.reset();
    return result;
}

int runHeadless(const MonitorCommandLine& commandLine)
{
    return withSavedServers([&commandLine](SavedServerList& list) {
        MonitorCore::Options options;
        options.voice = false;
        MonitorCore core(list, options);
        if (!startMetrics(core, commandLine))
            return 2;
        HeadlessMonitor headless(core, stdout);
        core.start();
        return QCoreApplication::exec();
    });
}

MonitorCommandLine makeCommandLine()
{
    return MonitorCommandLine(runHeadless);
}

} // namespace

int main(int argc, char* argv[])
{
    enableHighDpi();
    if (const int exitCode = answerWithoutDisplay(argc, argv, kIdentity, makeCommandLine); exitCode >= 0)
        return exitCode;

    QApplication app(argc, argv);
    vtrInitResources();
    identifyProgram(kIdentity);
    const AppTranslations translations(kIdentity.catalogues);
    // Ties the windows to the installed desktop entry (icon and name in task bars, on Wayland too).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.vantor.panopta"));

    MonitorCommandLine commandLine;
    if (const int exitCode = commandLine.report(commandLine.parse(QCoreApplication::arguments()));
        exitCode >= 0)
        return exitCode;

    return withSavedServers([&commandLine, &app](SavedServerList& list) {
        MainWindow window(list);
        if (!startMetrics(window.core(), commandLine))
            return 2;
        window.show();
        return app.exec();
    });
}
