#pragma once

#include <QCoreApplication>
#include <QString>

// The licence paragraph of both programs' About boxes, as rich text.
class LicenceNotice
{
    Q_DECLARE_TR_FUNCTIONS(LicenceNotice)

public:
    static QString html();
};
