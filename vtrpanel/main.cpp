#include "globalsettings.h"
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

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vtrInitResources();

    QCoreApplication::setOrganizationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Zodizi Rovav"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));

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
        result = app.exec();
    }

    delete savedServers;
    savedServers = nullptr;
    delete globalSettings;
    globalSettings = nullptr;
    return result;
}
