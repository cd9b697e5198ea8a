#pragma once

#include "iloginhandback.h"

#include <QWidget>

// A hand-back that does nothing, for code that runs the main window without a login window behind it (the
// console benchmark, the fuzz target): nothing there ever gives the connection back.
class NoLoginHandBack : public ILoginHandBack
{
public:
    void setAttemptingReconnect(bool) override {}
    void attachToLogin() override {}
    void updateControls() override {}
    void login() override {}
    void destroyMainWindow() override {}
    QWidget* loginWidget() override { return &m_widget; }

private:
    QWidget m_widget;
};
