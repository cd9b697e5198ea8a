#pragma once

#include <QObject>
#include <QString>

// Desktop notifications through the freedesktop notification service on the session bus. The call is
// asynchronous and its answer ignored: with no session bus or no service nothing happens, and the program
// never waits for a desktop that does not answer. Each notification carries the program's desktop entry
// (QGuiApplication::desktopFileName()) as its "desktop-entry" hint and the entry's icon.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    static constexpr char kService[] = "org.freedesktop.Notifications";
    static constexpr char kPath[] = "/org/freedesktop/Notifications";
    static constexpr char kInterface[] = "org.freedesktop.Notifications";
    static constexpr int kTimeoutMs = 8000;

    explicit DesktopNotifier(QObject* parent = nullptr);

    // The program the desktop files the notifications under; "vtrpanel" unless set.
    void setApplicationName(const QString& name) { m_applicationName = name; }

    // Summary and body are plain text; notification servers may read markup in the body, so it is escaped.
    // False when there is no session bus to ask.
    bool notify(const QString& summary, const QString& body);

private:
    QString m_applicationName = QStringLiteral("vtrpanel");
};
