#pragma once

#include <QObject>
#include <QPoint>

class QPlainTextEdit;
class SessionRecording;
class SessionState;

// Makes the names and SteamIDs in the console's text views lead to their players: a click picks the player
// (the main window selects them in the players table and on the map), a double click asks for the player
// menu, and in views of chat the context menu offers "Show this moment on the map" for the line.
class PlayerLinker : public QObject
{
    Q_OBJECT

public:
    // Neither is owned; the recording's chat marks give the moments.
    PlayerLinker(const SessionState& session, const SessionRecording& recording, QObject* parent = nullptr);

    void watch(QPlainTextEdit* view, bool offersMoments);
    // The player under a point of the view's viewport, or -1.
    int playerAt(const QPlainTextEdit* view, const QPoint& viewportPos) const;
    // The moment of the newest chat line of the recording that the line of text shows, or a negative time.
    double momentOfLine(const QString& line) const;

signals:
    void playerPicked(int slot);
    void playerMenuRequested(int slot, const QPoint& globalPos);
    void momentRequested(double localTime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* viewOf(QObject* viewport) const;
    void showContextMenu(QPlainTextEdit* view, const QPoint& pos, const QPoint& globalPos);

    const SessionState& m_session;
    const SessionRecording& m_recording;
};
