#include "flagmark.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon drawn(const QColor& fill)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(40, 40, 40), size / 16.0));
        painter.setBrush(fill);
        const qreal margin = size * 0.18;
        painter.drawEllipse(QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QString flagmark::name(PlayerFlag flag)
{
    switch (flag) {
    case PlayerFlag::Watch:
        return QCoreApplication::translate("flagmark", "Watch");
    case PlayerFlag::Suspect:
        return QCoreApplication::translate("flagmark", "Suspect");
    case PlayerFlag::Trusted:
        return QCoreApplication::translate("flagmark", "Trusted");
    case PlayerFlag::None:
        break;
    }
    return QCoreApplication::translate("flagmark", "None");
}

QColor flagmark::colour(PlayerFlag flag)
{
    switch (flag) {
    case PlayerFlag::Watch:
        return QColor(245, 166, 35);
    case PlayerFlag::Suspect:
        return QColor(214, 48, 49);
    case PlayerFlag::Trusted:
        return QColor(39, 174, 96);
    case PlayerFlag::None:
        break;
    }
    return QColor();
}

QIcon flagmark::icon(PlayerFlag flag)
{
    // Made once per flag: the players table asks for it on every mark it writes.
    static QIcon icons[4];
    const int i = int(flag);
    if (i <= 0 || i > 3)
        return QIcon();
    if (icons[i].isNull())
        icons[i] = drawn(colour(flag));
    return icons[i];
}
