// Prepares the settings location the demo starts the console in, with the console's own classes, so the
// saved server, its password and the certificate pin land exactly where the console looks for them. It
// writes wherever XDG_CONFIG_HOME points; the demo script points it at a private folder.
//
//   vtrpanel_demosettings prepare PORT FINGERPRINT USER   (the password on standard input)
//       exit 0: everything saved; 3: saved, but no credential store took the password
//   vtrpanel_demosettings forget
//       removes the saved servers' passwords from the credential store again

#include "knownhosts.h"
#include "savedserverlist.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

const char kDemoServerName[] = "Demo server (simulated)";
const char kDemoHost[] = "127.0.0.1";

int usage()
{
    std::fputs("usage: vtrpanel_demosettings prepare PORT FINGERPRINT USER < password\n"
               "       vtrpanel_demosettings forget\n",
               stderr);
    return 2;
}

int prepare(const QStringList& args)
{
    bool ok = false;
    const int port = args.value(0).toInt(&ok);
    const QString fingerprint = args.value(1);
    const QString user = args.value(2);
    if (!ok || port < 1 || port > 65535 || !fingerprint.startsWith(QLatin1String("sha256:")) ||
        user.isEmpty())
        return usage();
    const QString password = QTextStream(stdin).readLine();

    SavedServerList list;
    list.entries = {
        SavedServer{QLatin1String(kDemoServerName), QLatin1String(kDemoHost), port, user, password}};
    list.selected = 0;
    const bool passwordKept = list.save();
    KnownHosts().replacePin(QLatin1String(kDemoHost), port, fingerprint);
    // Nothing about the windows: the demo lands on the first-start desk (status, players, map and chat).
    return passwordKept ? 0 : 3;
}

int forget()
{
    SavedServerList list;
    if (list.entries.isEmpty())
        return 0;
    // Saving an empty list removes the passwords of every entry there was.
    list.entries.clear();
    list.selected = -1;
    list.save();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The credential store's jobs need an event loop.
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("prepare"))
        return prepare(args);
    if (command == QLatin1String("forget"))
        return forget();
    return usage();
}
