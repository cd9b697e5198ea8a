/*
 * Watches the viewports of text views and translates mouse events into signals about players and
 * moments. A position becomes a text column, the column a player slot looked up in the session,
 * and a chat line a time looked up in the recording's marks. The linker keeps no state of its own
 * between events, so it depends on the session and the recording outliving it. What a pick leads
 * to is up to the receivers of the signals.
 */
#include "playerlinker.h"

#include "playerattext.h"
#include "sessionrecording.h"
#include "sessionstate.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

const char kMomentsProperty[] = "vtrOffersMoments";

} // namespace

PlayerLinker::PlayerLinker(const SessionState& session, const SessionRecording& recording, QObject* parent)
    : QObject(parent), m_session(session), m_recording(recording)
{
}

void PlayerLinker::watch(QPlainTextEdit* view, bool offersMoments)
{
    // The flag is kept on the view itself, so one linker can serve views of both kinds without a
    // list of them.
    view->setProperty(kMomentsProperty, offersMoments);
    view->viewport()->installEventFilter(this);
    // Without tracking, move events come only while a button is held, and the pointer would not
    // change over a name.
    view->viewport()->setMouseTracking(true);
}

QPlainTextEdit* PlayerLinker::viewOf(QObject* viewport) const
{
    return qobject_cast<QPlainTextEdit*>(viewport->parent());
}

int PlayerLinker::playerAt(const QPlainTextEdit* view, const QPoint& viewportPos) const
{
    const QTextCursor cursor = view->cursorForPosition(viewportPos);
    const QTextBlock block = cursor.block();
    // The cursor lands between characters; the character under the pointer is the one it stands before,
    // unless the pointer is past the line's end.
    const QRect at = view->cursorRect(cursor);
    // Over the right half of character 4 the nearest gap is 5, right of the pointer, so the column
    // steps back to 4. Over its left half the gap is already 4 and stays.
    int column = cursor.positionInBlock();
    if (viewportPos.x() < at.x() && column > 0)
        --column;
    return session::playerAtText(block.text(), column, m_session);
}

double PlayerLinker::momentOfLine(const QString& line) const
{
    const auto& marks = m_recording.marks();
    // Goes from the newest mark back, so a text said several times leads to its latest occurrence.
    // A mark with a slot also needs that slot's name in the line, which keeps the same words from
    // two players apart; a negative slot matches by text alone.
    for (auto m = marks.rbegin(); m != marks.rend(); ++m) {
        if (m->kind != RecordingMark::Kind::Chat || m->said.isEmpty() || !line.contains(m->said))
            continue;
        if (m->slot >= 0 && !line.contains(m_session.playerNames[m->slot]))
            continue;
        return m->time;
    }
    return -1.0;
}

void PlayerLinker::showContextMenu(QPlainTextEdit* view, const QPoint& pos, const QPoint& globalPos)
{
    // The caller owns the standard menu. The added actions are its children, and exec blocks, so
    // all of them live until the choice is made.
    std::unique_ptr<QMenu> menu(view->createStandardContextMenu(pos));
    const int slot = playerAt(view, pos);
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    QList<QAction*> ours;
    if (slot >= 0) {
        auto* pick = new QAction(tr("Select %1").arg(m_session.playerNames[slot]), menu.get());
        pick->setObjectName(QStringLiteral("actionSelectPlayer"));
        connect(pick, &QAction::triggered, this, [this, slot] { emit playerPicked(slot); });
        ours << pick;
    }
    if (view->property(kMomentsProperty).toBool()) {
        const double moment = momentOfLine(view->cursorForPosition(pos).block().text());
        auto* show = new QAction(tr("Show this moment on the map"), menu.get());
        show->setObjectName(QStringLiteral("actionShowMoment"));
        // With the first kept time at 160 s, a line from 100 s is greyed out. A line without a
        // mark gives -1 and is greyed out as well.
        show->setEnabled(moment >= 0.0 && moment >= m_recording.firstTime());
        if (!show->isEnabled())
            show->setToolTip(tr("This line is older than the kept minutes"));
        connect(show, &QAction::triggered, this, [this, moment] { emit momentRequested(moment); });
        ours << show;
    }
    // Our entries go above the standard ones; with an empty standard menu, first is null and Qt
    // appends them.
    if (!ours.isEmpty()) {
        menu->insertActions(first, ours);
        menu->insertSeparator(first);
    }
    menu->exec(globalPos);
}

bool PlayerLinker::eventFilter(QObject* watched, QEvent* event)
{
    QPlainTextEdit* view = viewOf(watched);
    if (!view)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // A drag that selected text is a selection, not a click on a name.
        if (e->button() != Qt::LeftButton || view->textCursor().hasSelection())
            break;
        // The event is not consumed, so the view still finishes its own handling of the click.
        const int slot = playerAt(view, e->pos());
        if (slot >= 0)
            emit playerPicked(slot);
        break;
    }
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const int slot = e->button() == Qt::LeftButton ? playerAt(view, e->pos()) : -1;
        if (slot < 0)
            break;
        emit playerMenuRequested(slot, e->globalPos());
        // Consumed, so that the view does not select the word as well. A double click away from a
        // name keeps that behaviour.
        return true;
    }
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        view->viewport()->setCursor(playerAt(view, e->pos()) >= 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
        break;
    }
    case QEvent::ContextMenu: {
        const auto* e = static_cast<QContextMenuEvent*>(event);
        showContextMenu(view, e->pos(), e->globalPos());
        // Consumed, or the view would open its standard menu after this one.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
