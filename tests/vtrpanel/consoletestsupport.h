#pragma once

#include "iloginhandback.h"
#include "ivtrnetmessage.h"
#include "localhttpserver.h"
#include "steppedclock.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

// Stands in for the login window: writes down what the main window asks of it, in order.
class FakeLogin : public ILoginHandBack
{
public:
    void setAttemptingReconnect(bool reconnect) override
    {
        calls << (reconnect ? QStringLiteral("setAttemptingReconnect(true)")
                            : QStringLiteral("setAttemptingReconnect(false)"));
    }
    void attachToLogin() override { calls << QStringLiteral("attachToLogin"); }
    void updateControls() override { calls << QStringLiteral("updateControls"); }
    void login() override { calls << QStringLiteral("login"); }
    void destroyMainWindow() override { calls << QStringLiteral("destroyMainWindow"); }
    QWidget* loginWidget() override
    {
        calls << QStringLiteral("show");
        return &widget;
    }

    QStringList calls;
    QWidget widget;
};

// The payload of a message as the connection hands it on: the type byte, then the fields.
inline QByteArray payloadOf(const IVTRNetMessage& msg)
{
    QByteArray bytes(4096, '\0');
    ByteBufWrite w(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    w.writeU8(uint32_t(msg.GetType()));
    msg.WriteFields(w);
    bytes.resize(w.pos);
    return bytes;
}

// Hands a payload to a dispatcher exactly as messageReady would: the reader just after the type byte.
template <typename Dispatcher> void feedPayload(Dispatcher& dispatcher, const QByteArray& payload)
{
    ByteBufRead reader(reinterpret_cast<const uint8_t*>(payload.constData()), payload.size());
    const int type = reader.readU8();
    dispatcher.findPacketHandler(type, reader);
}

template <typename Dispatcher> void feed(Dispatcher& dispatcher, const IVTRNetMessage& msg)
{
    feedPayload(dispatcher, payloadOf(msg));
}

// Answers the next modal message box from the event loop and remembers its title and text. After 5 s it
// stops looking and closes whatever modal widget is open, so a test fails instead of hanging.
struct ModalAnswer
{
    bool seen = false;
    QString title;
    QString text;
};

inline std::shared_ptr<ModalAnswer> answerNextMessageBox()
{
    auto answer = std::make_shared<ModalAnswer>();
    // Owned by the application, so one still watching when the suite ends goes with it.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            timer->stop();
            timer->deleteLater();
            answer->seen = true;
            answer->title = box->windowTitle();
            answer->text = box->text();
            box->accept();
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            if (modal)
                modal->close();
        }
    });
    timer->start();
    return answer;
}

// Catches what the console hands to the desktop's URL handler (QDesktopServices::setUrlHandler).
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

struct FakeClock : SteppedClock
{
    static constexpr double kSlack = 1e-5; // what the readings since the last set() may add up to
};
