#pragma once

#include <QJsonObject>

class IVTRNetMessage;

// The fields of a decoded client message under the names the protocol gives them; texts decoded as UTF-8.
QJsonObject clientMessageFields(const IVTRNetMessage& msg);
