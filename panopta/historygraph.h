#pragma once

#include "serverhistory.h"

#include <QDateTime>
#include <QWidget>

// A small picture of one server's last 24 hours: its players (filled) and its ping (a line), each scaled to
// its own highest value, with the newest hour on the right.
class HistoryGraph : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryGraph(QWidget* parent = nullptr);

    void setPoints(const QVector<ServerHistory::Point>& points, const QDateTime& now);
    QSize sizeHint() const override { return QSize(320, 90); }
    QSize minimumSizeHint() const override { return QSize(160, 60); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<ServerHistory::Point> m_points;
    qint64 m_newest = 0;
    int m_maxPlayers = 0;
    double m_maxPing = 0;
};
