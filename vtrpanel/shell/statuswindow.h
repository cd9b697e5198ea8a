#pragma once

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class BoundedTextView;
class QLabel;
class IVTRNetChannel;
class SessionState;

namespace Ui {
class StatusWindow;
}

// The "Status" sub-window: ping, player count, map, limits and friendly fire in five labels, and a log of
// status and error lines below them. It also runs the ping cycle while a session is live: a CLC_Ping over
// UDP every 2 s, and the round trip of each answer goes into the session's ping history. The log keeps its
// last N lines and shows a line that repeats the one before it as that line with a count.
class StatusWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPingIntervalMs = 2000;
    // The log follows new text only while the scroll bar is this close to its end.
    static constexpr int kFollowSlack = 4;

    // Neither pointer is owned; the channel is where pings go.
    StatusWindow(IVTRNetChannel* channel, SessionState* session, QWidget* parent = nullptr);
    ~StatusWindow() override;

    // "12m:05s", "2h:03m:04s", "1d:2h:03m:04s"; 0 or less reads "00m:00s".
    static QString formatTimeLeft(int seconds);
    // The text after "Limits: " for the session's time, round, team score and frag limits.
    static QString limitsText(const SessionState& session);

    // A session is live from its login to the end of its connection: only then does the ping cycle run
    // (a ping into a closed connection only adds an error line every 2 s), and only then are the figures
    // current; otherwise they are shown greyed out as the last ones known.
    void setLive(bool live);
    bool isLive() const { return m_live; }
    bool isPinging() const { return m_pingTimer.isActive(); }
    // The log keeps this many lines (the setting the chat views use).
    void setLineLimit(int lines);
    BoundedTextView* log() const;

    // The MDI frame takes this size when none is stored: room for the limits line and a server's name in
    // the title.
    QSize sizeHint() const override { return QSize(480, 300); }

signals:
    void hideWindow();

public slots:
    void sendPing();
    void pingResponse(int players, int maxplayers);
    void saveState();
    void loadState();
    void addStatusText(const QString& text);
    // A message of the server: always ends its own line.
    void addServerText(const QString& text);
    void addErrorText(const QString& err);
    void wavOutError(const QString& err);
    // The rewind ring's span and memory, under the figures.
    void setRewindText(const QString& text);

private slots:
    void updateInfo();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class MainWindow; // connects the private slots to the outputs and the server data signal

    void appendLine(const QString& text, const QColor& color);
    // The limits line, with the time left counted down from the server's last figure.
    void showLimits();

    std::unique_ptr<Ui::StatusWindow> ui;
    IVTRNetChannel* m_channel; // not owned
    SessionState* m_session;   // not owned
    QColor m_defaultTextColor;
    QColor m_textColor;
    QTimer m_pingTimer;
    // The server sends the time left every 30 s or so; between its figures the line counts down itself.
    QTimer m_clockTimer;
    double m_timeLeftSince = 0.0; // getcurtime() of the server's last figure
    double m_pingSentTime = 0.0;
    bool m_live = false;
    // The last whole line of the log, how often it came in a row, and its colour.
    QString m_lastLine;
    int m_lastLineCount = 0;
    QColor m_lastLineColor;
    QLabel* m_rewind = nullptr;
};
