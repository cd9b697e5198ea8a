#include "consolecommandline.h"
#include "consoleinstance.h"
#include "globalsettings.h"
#include "highdpi.h"
#include "loginwindow.h"
#include "programstart.h"
#include "programstore.h"
#include "savedserverlist.h"
#include "vtrresources.h"

#include <QApplication>

#include <cstdio>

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

const ProgramIdentity kIdentity{QStringLiteral("Zodizi Rovav"),
                                {QStringLiteral("common"), QStringLiteral("vtrpanel")}};

} // namespace

int main(int argc, char* argv[])
{
    enableHighDpi();
    if (const int exitCode = answerWithoutDisplay(argc, argv, kIdentity, [] { return ConsoleCommandLine(); });
        exitCode >= 0)
        return exitCode;

    QApplication app(argc, argv);
    vtrInitResources();
    identifyProgram(kIdentity);
    const AppTranslations translations(kIdentity.catalogues);
    // Ties the windows to the installed desktop entry (icon and name in task bars, on Wayland too).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.vantor.vtrpanel"));

    ConsoleCommandLine commandLine;
    int exitCode = 0;
    if (!commandLine.process(QCoreApplication::arguments(), &exitCode))
        return exitCode;

    // One console per desktop: a request for a server or a replay goes to the one that runs.
    const StartRequest& request = commandLine.request();
    ConsoleInstance instance;
    if (!request.newInstance && !instance.registerOnBus() && request.kind != StartRequest::Kind::Form) {
        QString error;
        if (ConsoleInstance::handOver(request, &error))
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(error));
    }

    globalSettings = new GlobalSettings;
    savedServers = new SavedServerList;

    int result = 0;
    {
        // Outlives the windows that write into it; closed (and what is queued written) after them.
        const ProgramStore playerStore;
        // Gone (with the main window and the connection) before the two records are written back.
        LoginWindow login;
#ifdef VTR_STARTUP_PROBE
        QuitWhenPainted probe;
        login.installEventFilter(&probe);
#endif
        instance.setLoginWindow(&login);
        login.show();
        login.startWith(request);
        result = app.exec();
    }

    delete savedServers;
    savedServers = nullptr;
    delete globalSettings;
    globalSettings = nullptr;
    return result;
}
