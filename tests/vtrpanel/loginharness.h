#pragma once

#include "globalsettings.h"
#include "isolatedsettings.h"
#include "loginwindow.h"
#include "memorycredentialstore.h"
#include "savedserverlist.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <memory>

// Answers the next modal widget of type T from the event loop. The flag tells whether one came. A modal
// widget still open at the deadline, answered or not, is closed, so a test fails instead of hanging.
template <typename T>
std::shared_ptr<bool> answerNextModal(std::function<void(T*)> answer, int timeoutMs = 10000)
{
    auto seen = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QDeadlineTimer deadline(timeoutMs);
    auto answered = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, [timer, answer, seen, deadline, answered] {
        QWidget* modal = QApplication::activeModalWidget();
        const auto finish = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (*seen) {
            // Answered; watch that the answer really closed it.
            if (answered->isNull() || !(*answered)->isVisible()) {
                finish();
            } else if (deadline.hasExpired()) {
                finish();
                (*answered)->close();
            }
        } else if (auto* wanted = qobject_cast<T*>(modal)) {
            *seen = true;
            *answered = wanted;
            answer(wanted);
        } else if (deadline.hasExpired()) {
            finish();
            if (modal)
                modal->close();
        }
    });
    timer->start();
    return seen;
}

template <typename T> T* part(QWidget& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

// What every login test needs: settings in a temporary folder, the program-wide records, a saved-server
// list whose passwords stay in memory. The window itself is made by the test, after it has prepared the list.
class LoginFixture
{
public:
    LoginFixture()
    {
        QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"))
            .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
        globalSettings = new GlobalSettings;
        list = std::make_unique<SavedServerList>(&secrets);
        savedServers = list.get();
    }

    ~LoginFixture()
    {
        window.reset();
        // The main window of a Logout goes with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        savedServers = nullptr;
        list.reset();
        delete globalSettings;
        globalSettings = nullptr;
    }

    LoginWindow& makeWindow()
    {
        window = std::make_unique<LoginWindow>(list.get());
        window->show();
        return *window;
    }

    void fill(const QString& ip, int port, const QString& user, const QString& password)
    {
        part<QLineEdit>(*window, "txtIP")->setText(ip);
        part<QSpinBox>(*window, "txtPort")->setValue(port);
        part<QLineEdit>(*window, "txtUsername")->setText(user);
        part<QLineEdit>(*window, "txtPassword")->setText(password);
    }

    QPushButton* loginButton() { return part<QPushButton>(*window, "cmdLogin"); }
    QString status() { return part<QLabel>(*window, "lblStatus")->text(); }

    IsolatedSettings settings; // first in, last out
    MemoryCredentialStore secrets;
    std::unique_ptr<SavedServerList> list;
    std::unique_ptr<LoginWindow> window;
};
