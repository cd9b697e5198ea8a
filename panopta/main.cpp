#include "apptranslations.h"
#include "highdpi.h"
#include "mainwindow.h"
#include "programcommandline.h"
#include "savedserverlist.h"
#include "vtrresources.h"

#include <QApplication>

#include <memory>

namespace {

const QStringList kCatalogues{QStringLiteral("common"), QStringLiteral("panopta")};

void identifyProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Panopta"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));
}

ProgramCommandLine makeCommandLine()
{
    return ProgramCommandLine(
        QStringLiteral("panopta"),
        QCoreApplication::translate("MainWindow", "Watches every saved game server at once."));
}

// Help and version need no display: they are answered by a bare core application, before the GUI one.
int answerWithoutDisplay(int argc, char* argv[])
{
    if (!ProgramCommandLine::mayAskForHelpOrVersion(argc, argv))
        return -1;
    QCoreApplication early(argc, argv);
    identifyProgram();
    const AppTranslations translations(kCatalogues);
    ProgramCommandLine commandLine = makeCommandLine();
    const ProgramCommandLine::Outcome outcome = commandLine.parse(QCoreApplication::arguments());
    return ProgramCommandLine::endsAtOnce(outcome) ? commandLine.report(outcome) : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    enableHighDpi();
    if (const int exitCode = answerWithoutDisplay(argc, argv); exitCode >= 0)
        return exitCode;

    QApplication app(argc, argv);
    vtrInitResources();
    identifyProgram();
    const AppTranslations translations(kCatalogues);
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
        MainWindow window(*savedServers);
        window.show();
        result = app.exec();
    }

    savedServers = nullptr;
    list.reset();
    return result;
}
