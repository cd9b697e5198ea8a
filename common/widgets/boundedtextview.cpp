#include "boundedtextview.h"

#include "readablecolor.h"

#include "followingappend.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVariant>

namespace {

// On a dark base, colours darker than this are lifted to kLiftedLightness (hue and saturation kept).
constexpr int kDarkColourLightness = 120;
constexpr int kLiftedLightness = 165;

// Escape in the filter field clears it; QLineEdit itself ignores the key.
class EscapeClears : public QObject
{
public:
    explicit EscapeClears(QLineEdit* field) : QObject(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            auto* field = static_cast<QLineEdit*>(watched);
            if (!field->text().isEmpty()) {
                field->clear();
                return true;
            }
        }
        return false;
    }
};

} // namespace

int BoundedTextView::lineLimitFrom(const QVariant& stored)
{
    bool ok = false;
    const int lines = stored.toInt(&ok);
    if (!stored.isValid() || !ok || lines < 1)
        return kDefaultLineLimit;
    return qMin(lines, kMaxLineLimit);
}

BoundedTextView::BoundedTextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, &BoundedTextView::flush);
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
        if (!m_flushing && isVisible())
            m_following = bar->maximum() - bar->value() <= m_followSlack;
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar] {
        if (m_following && !m_flushing)
            bar->setValue(bar->maximum());
    });
}

BoundedTextView::~BoundedTextView() = default;

void BoundedTextView::setLineLimit(int lines)
{
    m_lineLimit = qBound(1, lines, kMaxLineLimit);
}

void BoundedTextView::append(const QString& text, const QColor& color, bool italic, const QColor& background)
{
    if (text.isEmpty())
        return;
    int lineEnds = 0;
    m_pending.push_back(Piece{breakLongLines(text, &lineEnds), color, italic, background});
    m_pendingLineEnds += lineEnds;
    if (m_pendingLineEnds > m_lineLimit)
        dropPendingBeyondLimit();
    scheduleFlush();
}

QString BoundedTextView::breakLongLines(const QString& text, int* lineEnds)
{
    QString broken; // only made when a break is needed
    bool copying = false;
    int open = m_openLineLength;
    int ends = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            open = 0;
            ++ends;
        } else {
            // Never between the halves of a surrogate pair.
            if (open >= kMaxLineLength && !c.isLowSurrogate()) {
                if (!copying) {
                    broken = text.left(i);
                    broken.reserve(text.size() + text.size() / kMaxLineLength + 1);
                    copying = true;
                }
                broken += QLatin1Char('\n');
                ++ends;
                open = 0;
            }
            ++open;
        }
        if (copying)
            broken += c;
    }
    m_openLineLength = open;
    *lineEnds = ends;
    return copying ? broken : text;
}

void BoundedTextView::endLine()
{
    if (m_openLineLength > 0)
        append(QStringLiteral("\n"));
}

void BoundedTextView::scheduleFlush()
{
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void BoundedTextView::dropPendingBeyondLimit()
{
    // More lines are waiting than the view keeps: the oldest of them would be trimmed at once, so they
    // are never laid out. This bounds the work of one pass however fast lines arrive.
    while (m_pendingLineEnds > m_lineLimit && !m_pending.empty()) {
        Piece& front = m_pending.front();
        const int toDrop = m_pendingLineEnds - m_lineLimit;
        const int ends = front.text.count(QLatin1Char('\n'));
        if (ends <= toDrop) {
            m_pendingLineEnds -= ends;
            m_pending.pop_front();
            continue;
        }
        int cut = -1;
        for (int i = 0; i < toDrop; ++i)
            cut = front.text.indexOf(QLatin1Char('\n'), cut + 1);
        front.text.remove(0, cut + 1);
        m_pendingLineEnds -= toDrop;
    }
    // Whatever is shown goes as well; its unfinished last line must not run into the kept lines.
    QPlainTextEdit::clear();
}

void BoundedTextView::flush()
{
    m_flushTimer.stop();
    if (m_pending.empty())
        return;
    // New text never moves an unwrapped view sideways (following it would jump to column 0).
    const int column = horizontalScrollBar()->value();
    {
        // The last block is the line being written; appended text continues it.
        const int firstChanged = document()->blockCount() - 1;
        m_flushing = true;
        FollowingAppend appender(this, m_followSlack);
        if (m_following)
            appender.keepFollowing();
        m_following = appender.follows();
        appender.setFallbackColor(palette().color(QPalette::Text));
        for (const Piece& piece : m_pending)
            appender.add(piece.text, readable(piece.color), piece.italic, piece.background);
        m_pending.clear();
        m_pendingLineEnds = 0;
        if (!m_filter.isEmpty())
            applyFilterFrom(firstChanged);
        appender.trimmedAbove(trimToLimit());
    }
    m_flushing = false;
    horizontalScrollBar()->setValue(column);
}

int BoundedTextView::trimToLimit()
{
    QTextDocument* doc = document();
    // Every line ends with a line break, so the last block is the empty line after the newest one.
    const int excess = doc->blockCount() - 1 - m_lineLimit;
    if (excess <= 0)
        return 0;
    int units = 0;
    QTextBlock keep = doc->begin();
    for (int i = 0; i < excess; ++i) {
        if (keep.isVisible())
            units += qMax(1, keep.lineCount());
        keep = keep.next();
    }
    QTextCursor cut(doc);
    cut.setPosition(keep.position(), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    return units;
}

void BoundedTextView::clearLines()
{
    m_flushTimer.stop();
    m_pending.clear();
    m_pendingLineEnds = 0;
    m_openLineLength = 0;
    m_following = true;
    QPlainTextEdit::clear();
}

bool BoundedTextView::matchesFilter(const QString& line) const
{
    return m_filter.isEmpty() || line.contains(m_filter, Qt::CaseInsensitive);
}

void BoundedTextView::applyFilterFrom(int firstBlock)
{
    QTextDocument* doc = document();
    QTextBlock block = doc->findBlockByNumber(qMax(0, firstBlock));
    if (!block.isValid())
        return;
    const int from = block.position();
    const QTextBlock last = doc->lastBlock();
    for (; block.isValid(); block = block.next()) {
        // The empty line after the newest one stays, so the cursor has a visible place at the end.
        const bool emptyLast = block == last && block.length() <= 1;
        block.setVisible(emptyLast || matchesFilter(block.text()));
    }
    doc->markContentsDirty(from, doc->characterCount() - from);
}

void BoundedTextView::setFilter(const QString& text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    if (m_filterField && m_filterField->text() != text)
        m_filterField->setText(text);
    flush();
    applyFilterFrom(0);
    // A new filter shows the newest matching lines.
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    viewport()->update();
    emit filterChanged(text);
}

void BoundedTextView::attachFilterField(QLineEdit* field)
{
    m_filterField = field;
    field->setClearButtonEnabled(true);
    field->installEventFilter(new EscapeClears(field));
    connect(field, &QLineEdit::textChanged, this, &BoundedTextView::setFilter);
}

void BoundedTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !m_filter.isEmpty()) {
        setFilter(QString());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QColor BoundedTextView::markBackground() const
{
    QColor mark = palette().color(QPalette::Highlight);
    mark.setAlpha(70);
    return mark;
}

QColor BoundedTextView::readable(const QColor& color) const
{
    if (!color.isValid())
        return color;
    // A chat shows a handful of colours over and over; each is worked out once per base colour.
    const QColor base = palette().color(QPalette::Base);
    if (base.rgba() != m_readableBase) {
        m_readableBase = base.rgba();
        m_readableCache.clear();
    }
    const auto known = m_readableCache.constFind(color.rgba());
    if (known != m_readableCache.constEnd())
        return *known;
    if (m_readableCache.size() >= kReadableCacheSize)
        m_readableCache.clear();
    const QColor fixed = readableOn(color, base);
    m_readableCache.insert(color.rgba(), fixed);
    return fixed;
}

QColor BoundedTextView::readableOn(const QColor& color, const QColor& base)
{
    if (!readablecolor::isDark(base))
        return readablecolor::fixedOn(color, base);
    // The log and chat colours are fixed: on a dark base the dark ones are lifted well clear of it, and any
    // that still reads poorly (a mid grey, a strong red) just to body-text contrast.
    QColor lifted = color;
    if (lifted.lightness() < kDarkColourLightness) {
        const QColor hsl = color.toHsl();
        lifted = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), kLiftedLightness);
    }
    return readablecolor::fixedOn(lifted, base);
}
