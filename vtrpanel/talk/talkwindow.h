#pragma once

#include <QWidget>

class BoundedTextView;
class ChatLogWriter;
class ChatSounds;
class IVTRNetChannel;
class IVTRNetMessage;

// What the chat, admin chat and rcon windows share: they are long-lived sub-windows (closing one asks the
// main window to hide it), keep their frame's geometry in "windows/<name>", send through the main window's
// channel without losing what the user typed when nothing can be sent, and ring and log their lines.
class TalkWindow : public QWidget
{
    Q_OBJECT

public:
    // `geometryName`: the "windows/" group. The channel is not owned.
    TalkWindow(IVTRNetChannel* channel, const QString& geometryName, QWidget* parent);
    ~TalkWindow() override;

    // The size the form was laid out at: the MDI frame follows the size hint, which would squeeze the form.
    QSize sizeHint() const override { return m_formSize.isValid() ? m_formSize : QWidget::sizeHint(); }

    ChatSounds* sounds() const { return m_sounds; }
    ChatLogWriter* logWriter() const { return m_log; }

signals:
    void hideWindow();
    // Something the user should know of that is not part of the conversation (a log file that cannot be
    // written, a missing sound); the main window puts it in the status log.
    void problem(const QString& text);

public slots:
    void saveState();
    void loadState();

protected:
    void closeEvent(QCloseEvent* event) override;

    // Sends `msg` over TCP when it would go out. Otherwise says so in `view` and returns false, so the
    // caller keeps the typed text instead of clearing it.
    bool send(IVTRNetMessage& msg, BoundedTextView* view);
    // Called right after setupUi, while the window has the form's size.
    void keepFormSize() { m_formSize = size(); }

    IVTRNetChannel* m_channel; // not owned

private:
    QString m_geometryName;
    QSize m_formSize;
    ChatSounds* m_sounds; // child
    ChatLogWriter* m_log; // child
};
