/*
 * Shared base of the talk windows: stores and restores geometry under one name, forwards problems
 * from the sound and log helpers as its own signal, and checks the channel before sending.
 */
#include "talkwindow.h"

#include "boundedtextview.h"
#include "chatlogwriter.h"
#include "chatsounds.h"
#include "ivtrnetchannel.h"
#include "ivtrnetmessage.h"
#include "subwindowgeometry.h"

#include <QCloseEvent>

TalkWindow::TalkWindow(IVTRNetChannel* channel, const QString& geometryName, QWidget* parent)
    : QWidget(parent), m_channel(channel), m_geometryName(geometryName), m_sounds(new ChatSounds(this)),
      m_log(new ChatLogWriter(this))
{
    connect(m_sounds, &ChatSounds::problem, this, &TalkWindow::problem);
    connect(m_log, &ChatLogWriter::problem, this, &TalkWindow::problem);
}

// Nothing to free here: Qt deletes the sound and log helpers as children of this widget.
TalkWindow::~TalkWindow() = default;

void TalkWindow::saveState()
{
    SubWindowGeometry::save(this, m_geometryName);
}

void TalkWindow::loadState()
{
    SubWindowGeometry::load(this, m_geometryName);
}

void TalkWindow::closeEvent(QCloseEvent* event)
{
    emit hideWindow();
    event->accept();
}

bool TalkWindow::send(IVTRNetMessage& msg, BoundedTextView* view)
{
    // A null channel counts as no connection; nothing is queued, so the caller has to send again.
    if (!m_channel || !m_channel->canSend()) {
        view->append(tr("Not sent: there is no connection to the server. Your text is kept.\n"),
                     QColor(255, 0, 0));
        return false;
    }
    m_channel->SendNetMessage(msg, false);
    return true;
}
