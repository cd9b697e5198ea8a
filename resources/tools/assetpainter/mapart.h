#pragma once

#include <QImage>

// Larger pictures: the fallback grid, the "no preview" picture and the sample map.
QImage renderGrid();       // 1024x1024, the default world mapping's picture
QImage renderUnknownMap(); // 320x240 preview placeholder
QImage renderOverview();   // 1024x1024 top-down picture of the sample map
QImage renderMapPreview(); // 320x240 preview of the sample map
