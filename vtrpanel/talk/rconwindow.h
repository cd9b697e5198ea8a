#pragma once

#include "talkwindow.h"

#include <QColor>

#include <memory>

class BoundedTextView;
class CommandHistory;

namespace Ui {
class RconWindow;
}

// The "RCON" sub-window: the server's log stream in a fixed-pitch view, with or without the log time
// stamps, coloured or plain, and a command line whose commands go to the server console (echoed in italics;
// their output comes back through the log stream). Up and Down recall earlier commands.
class RconWindow : public TalkWindow
{
    Q_OBJECT

public:
    explicit RconWindow(IVTRNetChannel* channel, QWidget* parent = nullptr);
    ~RconWindow() override;

    BoundedTextView* view() const;
    CommandHistory& history() const { return *m_history; }

public slots:
    void addText(const QString& text);
    void addLogText(const QString& text);
    void addCommandText(const QString& text);

private slots:
    void runClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::RconWindow> ui;
    std::unique_ptr<CommandHistory> m_history;
    QColor m_defaultTextColor; // invalid: the view's own
    QColor m_textColor;
    bool m_italic = false;
};
