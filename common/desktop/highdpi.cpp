/*
 * Sets two Qt application-wide attributes, for high-DPI scaling and high-DPI pixmaps.
 */
#include "highdpi.h"

#include <QCoreApplication>

void enableHighDpi()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}
