#pragma once

class QWidget;

// What the main window needs from the login window when it gives the connection back (reconnect, Connect,
// Logout). LoginWindow implements it and passes itself to the MainWindow constructor; going through this
// interface keeps mainwindow.h and loginwindow.h from including each other.
//
// The main window calls, in this order:
//   reconnect / Connect: setAttemptingReconnect(true), attachToLogin(), updateControls(), show loginWidget(),
//                        login()
//   Logout:              setAttemptingReconnect(false), attachToLogin(), updateControls(), show and focus
//                        loginWidget(), destroyMainWindow()
// By then the main window has already disconnected itself from the connection and forgotten it. A Logout
// while no connection is lent (the login window is already retrying) skips attachToLogin, so the login
// window's own connections are never made twice.
class ILoginHandBack
{
public:
    virtual ~ILoginHandBack() = default;

    virtual void setAttemptingReconnect(bool reconnect) = 0;
    // Connects the connection's socketStateChanged, statusUpdated and authenticationSuccessful signals to the
    // login window's slots of the same names.
    virtual void attachToLogin() = 0;
    virtual void updateControls() = 0;
    virtual void login() = 0;
    // Deletes the main window once control is back in the event loop (deleteLater), and forgets it.
    virtual void destroyMainWindow() = 0;
    // The login window itself, for show() and focus.
    virtual QWidget* loginWidget() = 0;
};
