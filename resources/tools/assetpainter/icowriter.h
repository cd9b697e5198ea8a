#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Writes one .ico holding every given picture (one size each) as a 32-bit bitmap with its AND mask,
// the entry kind every reader understands; Qt's own writer stores a single size only.
bool writeIco(const QList<QImage>& images, const QString& path);
