// Writes chat lines into a player store as fast as the store takes them and prints, after every committed
// batch, how many lines are committed so far ("committed N"). The test kills it with SIGKILL in the middle
// of this and then checks the store it leaves.
//   storecrashprobe sqlite FILE
//   storecrashprobe postgresql HOST PORT USER DATABASE     (password in VTR_TEST_PG_PASSWORD)
#include "playerstore.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    StoreConfig config;
    if (args.size() == 3 && args.at(1) == QLatin1String("sqlite")) {
        config.path = args.at(2);
    } else if (args.size() == 6 && args.at(1) == QLatin1String("postgresql")) {
        config.backend = StoreConfig::Backend::PostgreSQL;
        config.host = args.at(2);
        config.port = args.at(3).toInt();
        config.user = args.at(4);
        config.database = args.at(5);
        config.password = qEnvironmentVariable("VTR_TEST_PG_PASSWORD");
    } else {
        std::fprintf(stderr, "usage: storecrashprobe sqlite FILE | postgresql HOST PORT USER DATABASE\n");
        return 2;
    }
    PlayerStore store(config);
    store.setBatchDelayMs(2);
    qint64 committed = 0;
    QObject::connect(&store, &PlayerStore::batchCommitted, [&](int writes) {
        committed += writes;
        std::printf("committed %lld\n", committed);
        std::fflush(stdout);
    });
    qint64 next = 1;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        for (int i = 0; i < 200; ++i) {
            ChatRecord line;
            line.steamId = 0x0110000100000000ULL | quint64(1 + next % 64);
            line.name = QStringLiteral("probe");
            line.server = QStringLiteral("127.0.0.1:2375");
            line.text = QStringLiteral("line %1").arg(next++);
            store.recordChat(line);
        }
    });
    feed.start(1);
    return app.exec();
}
