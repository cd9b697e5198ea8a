#pragma once

#include <QImage>
#include <QString>

// Larger pictures: the fallback grid, the "no preview" picture and the sample map.
QImage renderGrid();       // 1024x1024, the default world mapping's picture
QImage renderUnknownMap(); // 320x240 preview placeholder
QImage renderOverview();   // 1024x1024 top-down picture of the sample map
QImage renderMapPreview(); // 320x240 preview of the sample map

// The simulator's maps other than the sample map: a 512-pixel overview (8 world units per pixel over
// -2048..2048) and a 320x240 preview, laid out from the map's name.
QImage renderSimOverview(const QString& map);
QImage renderSimPreview(const QString& map);
