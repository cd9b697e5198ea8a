#pragma once

#include <QSettings>

// The monitor's own settings store (its layout, chat limit and voice choices), apart from the saved-server
// list it shares with the console.
inline QSettings monitorStore()
{
    return QSettings{QStringLiteral("Vantor"), QStringLiteral("Panopta")};
}
