#pragma once

#include <QSettings>
#include <QTemporaryDir>

// Points the settings store at a fresh temporary folder for as long as it
// lives, so no test reads or writes a user's real settings.
class IsolatedSettings
{
public:
    IsolatedSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
