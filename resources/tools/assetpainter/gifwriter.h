#pragma once

#include <QByteArray>
#include <QImage>

// Qt reads GIF but cannot write it, so the markers are encoded here: one frame, a palette of at most
// 255 colours plus one fully transparent entry for pixels whose alpha is below the threshold.
QByteArray encodeGif(const QImage& image, int alphaThreshold = 110);
bool writeGif(const QImage& image, const QString& path, int alphaThreshold = 110);
