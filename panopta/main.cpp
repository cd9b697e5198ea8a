#include "highdpi.h"
#include "mainwindow.h"
#include "programstart.h"
#include "programstore.h"
#include "savedserverlist.h"
#include "vtrresources.h"

#include <QApplication>

#include <memory>

namespace {

const ProgramIdentity kIdentity{QStringLiteral("Panopta"),
                                {QStringLiteral("common"), QStringLiteral("panopta")}};

ProgramCommandLine makeCommandLine()
{
    return ProgramCommandLine(
        QStringLiteral("panopta"),
        QCoreApplication::translate("MainWindow", "Watches every saved game server at once."));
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

    ProgramCommandLine commandLine = makeCommandLine();
    if (const int exitCode = commandLine.report(commandLine.parse(QCoreApplication::arguments()));
        exitCode >= 0)
        return exitCode;

    // The console's saved servers; written back at the end only if this run changed them (a password moved
    // into the credential store), and never over a list the console changed meanwhile.
    auto list = std::make_unique<SavedServerList>();
    savedServers = list.get();

    int result = 0;
    {
        // Made before the servers, which write into it; closed after them.
        const ProgramStore playerStore;
        MainWindow window(*savedServers);
        window.show();
        result = app.exec();
    }

    savedServers = nullptr;
    list.reset();
    return result;
}
