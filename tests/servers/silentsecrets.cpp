// Takes the secret store's bus name and never answers, like a secret store
// that hangs. Runs no event loop: calls to its object are queued for the main
// thread, which only waits on standard input until the test closes it.
#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QObject service;
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.secrets")) ||
        !bus.registerObject(QStringLiteral("/org/freedesktop/secrets"), &service,
                            QDBusConnection::ExportAllContents)) {
        std::fprintf(stderr, "cannot take the secret store's name\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}
