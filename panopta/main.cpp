#include "mainwindow.h"
#include "savedserverlist.h"
#include "vtrresources.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vtrInitResources();

    QCoreApplication::setOrganizationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Panopta"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));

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
