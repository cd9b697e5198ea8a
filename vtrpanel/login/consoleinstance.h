#pragma once

#include "startrequest.h"

#include <QObject>
#include <QString>
#include <QStringList>

class LoginWindow;

// One console per desktop: the first console takes a name on the session bus; a later start with a link,
// --server or --replay hands its request to it (Open) and ends, and the running console raises itself and
// acts on it. --new-instance opts out. The bus is the user's own, so only the user's programs can ask.
class ConsoleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.vantor.vtrpanel.Console")

public:
    static const QString& serviceName();
    static const QString& objectPath();

    explicit ConsoleInstance(QObject* parent = nullptr);
    ~ConsoleInstance() override;

    // Takes the console's name on the session bus; false when another console has it (or there is no bus).
    bool registerOnBus();
    bool isRegistered() const { return m_registered; }
    // The window whose startWith() runs a handed-over request (not owned).
    void setLoginWindow(LoginWindow* login) { m_login = login; }

    // The command line that asks for the same as `request`, with file names made absolute (the running
    // console has a working directory of its own).
    static QStringList argumentsFor(const StartRequest& request);
    // Asks the registered console to act on `request`; true when it took it.
    static bool handOver(const StartRequest& request, QString* error);

public slots:
    // The handed-over command line (without the program's name): false when it does not parse. A request
    // that parses is answered at once and acted on in the next turn of the event loop.
    Q_SCRIPTABLE bool Open(const QStringList& arguments);

private:
    LoginWindow* m_login = nullptr;
    bool m_registered = false;
};
