#pragma once

#include "../support/modalanswer.h"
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
        // A suite's own records come back when the fixture goes.
        m_outerSettings = globalSettings;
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
        globalSettings = m_outerSettings;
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

private:
    GlobalSettings* m_outerSettings = nullptr;
};
