#include "apptranslations.h"
#include "consolecommandline.h"
#include "globalsettings.h"
#include "highdpi.h"
#include "loginwindow.h"
#include "savedserverlist.h"
#include "vtrresources.h"

#include <QApplication>

#ifdef VTR_STARTUP_PROBE
#include <QEvent>
#include <QObject>

namespace {
// Only in the start-up benchmark's build: ends the run as soon as the login window has been painted.
class QuitWhenPainted : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};
} // namespace
#endif

namespace {

const QStringList kCatalogues{QStringLiteral("common"), QStringLiteral("vtrpanel")};

void identifyProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Zodizi Rovav"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));
}

// Help and version need no display: they are answered by a bare core application, before the GUI one.
int answerWithoutDisplay(int argc, char* argv[])
{
    if (!ProgramCommandLine::mayAskForHelpOrVersion(argc, argv))
        return -1;
    QCoreApplication early(argc, argv);
    identifyProgram();
    const AppTranslations translations(kCatalogues);
    ConsoleCommandLine commandLine;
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
    QGuiApplication::setDesktopFileName(QStringLiteral("example.vantor.vtrpanel"));

    ConsoleCommandLine commandLine;
    int exitCode = 0;
    if (!commandLine.process(QCoreApplication::arguments(), &exitCode))
        return exitCode;

    globalSettings = new GlobalSettings;
    savedServers = new SavedServerList;

    int result = 0;
    {
        // Gone (with the main window and the connection) before the two records are written back.
        LoginWindow login;
#ifdef VTR_STARTUP_PROBE
        QuitWhenPainted probe;
        login.installEventFilter(&probe);
#endif
        login.show();
        login.startWith(commandLine.request());
        result = app.exec();
    }

    delete savedServers;
    savedServers = nullptr;
    delete globalSettings;
    globalSettings = nullptr;
    return result;
}
