/*
 * Moves a replayed session through a recording and keeps the slider, banner and buttons in step
 * with it. Slider drags, steps, play ticks and rewindTo() all end in moveTo(), which brings the
 * replay to the moment and tells listeners; goLive() is the way back. Code that sets the slider
 * raises m_updatingSlider first, because sliderMovedTo() would otherwise take the change for a
 * drag. A repeating timer calls refresh() to follow the recording's changing span, while a second
 * timer runs only during play.
 */
#include "rewindtimeline.h"

#include "flowlayout.h"
#include "markedslider.h"
#include "sessionrecording.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor markColor(RecordingMark::Kind kind)
{
    switch (kind) {
    case RecordingMark::Kind::Death:
        return QColor(200, 40, 40);
    case RecordingMark::Kind::Join:
        return QColor(40, 160, 60);
    case RecordingMark::Kind::Leave:
        return QColor(120, 120, 120);
    case RecordingMark::Kind::Chat:
        return QColor(230, 150, 0);
    case RecordingMark::Kind::OwnAction:
        return QColor(40, 100, 220);
    }
    return QColor();
}

QString clockText(double seconds)
{
    // Negative spans count as zero and minutes are not split into hours: 133.4 seconds gives
    // "02:13", 3725 gives "62:05".
    const int s = int(std::lround(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

RewindTimeline::RewindTimeline(const SessionRecording& recording, QWidget* parent)
    : QWidget(parent), m_recording(recording)
{
    setObjectName(QStringLiteral("rewindTimeline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);

    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("lblRewound"));
    m_banner->setAccessibleName(tr("Shown moment"));
    QFont bold = m_banner->font();
    bold.setBold(true);
    m_banner->setFont(bold);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setWordWrap(true);
    m_banner->setAutoFillBackground(true);
    QPalette warn = m_banner->palette();
    warn.setColor(QPalette::Window, QColor(255, 220, 120));
    warn.setColor(QPalette::WindowText, QColor(40, 30, 0));
    m_banner->setPalette(warn);
    m_banner->hide();
    column->addWidget(m_banner);

    m_slider = new MarkedSlider(this);
    m_slider->setObjectName(QStringLiteral("sldRewind"));
    m_slider->setAccessibleName(tr("Timeline"));
    m_slider->setPageStep(10 * kUnitsPerSecond);
    m_slider->setSingleStep(kUnitsPerSecond);
    column->addWidget(m_slider);

    // The controls wrap onto a second row in a narrow map window rather than being cut off.
    auto* row = m_controls = new FlowLayout;
    // Buttons join the row in the order of these calls, so the speed box sits between its
    // neighbours by being added between them.
    auto button = [this, row](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(b);
        return b;
    };
    m_stepBack = button("cmdStepBack", tr("−1 s"), tr("Step one second back"));
    m_play = button("cmdPlay", tr("Play"), tr("Play from the shown moment (Space)"));
    m_stepForward = button("cmdStepForward", tr("+1 s"), tr("Step one second on"));
    m_speedBox = new QComboBox(this);
    m_speedBox->setObjectName(QStringLiteral("cmbSpeed"));
    m_speedBox->setAccessibleName(tr("Speed"));
    m_speedBox->addItem(tr("½×"), 0.5);
    m_speedBox->addItem(tr("1×"), 1.0);
    m_speedBox->addItem(tr("4×"), 4.0);
    // Set before the signal is connected, so setSpeed() does not run here; index 1 matches the
    // initial m_speed of 1.0.
    m_speedBox->setCurrentIndex(1);
    row->addWidget(m_speedBox);
    m_live = button("cmdLive", tr("Live"), tr("Back to the live map (End or Escape)"));
    m_follow = button("cmdPlayersFollow", tr("Players"),
                      tr("While rewound, the players window shows the shown moment too"));
    row->setAlignment(m_follow, Qt::AlignRight);
    m_follow->setCheckable(true);
    m_follow->setAccessibleName(tr("Players window follows"));
    column->addLayout(row);

    connect(m_slider, &QSlider::valueChanged, this, &RewindTimeline::sliderMovedTo);
    connect(m_play, &QToolButton::clicked, this, &RewindTimeline::togglePlay);
    connect(m_stepBack, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_stepForward, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_live, &QToolButton::clicked, this, &RewindTimeline::goLive);
    connect(m_speedBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { setSpeed(m_speedBox->itemData(i).toDouble()); });
    connect(m_follow, &QToolButton::toggled, this, &RewindTimeline::playersFollowChanged);

    m_refreshTimer.setInterval(kRefreshMs);
    // The timer keeps running while the strip is hidden, but the work is skipped until it is
    // visible again.
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            refresh();
    });
    m_refreshTimer.start();
    m_playTimer.setInterval(kPlayMs);
    connect(&m_playTimer, &QTimer::timeout, this, &RewindTimeline::playTick);
    refresh();
}

RewindTimeline::~RewindTimeline() = default;

SessionState* RewindTimeline::shownSession()
{
    // The pointer leads into m_replay, so it is owned by this widget and must not be used after
    // the widget is gone.
    return m_rewound ? &m_replay.state() : nullptr;
}

bool RewindTimeline::playersFollow() const
{
    return m_follow->isChecked();
}

int RewindTimeline::unitsFor(double localTime) const
{
    // Units count from the start of the kept span: 13.34 seconds after firstTime() is unit 133.
    // When firstTime() moves on, the same moment gets a smaller unit, so slider and marks have to
    // be worked out again.
    return int(std::lround((localTime - m_recording.firstTime()) * kUnitsPerSecond));
}

QSize RewindTimeline::narrowestSize() const
{
    // The widest banner the clock texts give (its digits are as wide as any others), wrapped as the banner
    // wraps it: counted while live too, so that rewinding never makes the strip need more room.
    QLabel banner(tr("%1, %2").arg(QStringLiteral("\u221200:00"), QStringLiteral("00:00:00")));
    // The measuring label has no parent, so the real banner's font and alignment are copied to
    // make it wrap alike.
    banner.setFont(m_banner->font());
    banner.setAlignment(m_banner->alignment());
    banner.setWordWrap(true);
    const QMargins margins = layout()->contentsMargins();
    const int width = qMax(banner.minimumSizeHint().width() + margins.left() + margins.right(),
                           layout()->minimumSize().width());
    int height = layout()->totalHeightForWidth(width);
    // A hidden banner takes no part in the layout's height, so its wrapped height and one spacing
    // are added; a shown one is already counted.
    if (m_banner->isHidden())
        height += banner.heightForWidth(width - margins.left() - margins.right()) + layout()->spacing();
    return QSize(width, height);
}

QString RewindTimeline::bannerText() const
{
    if (!m_rewound)
        return QString();
    const QDateTime wall = m_recording.wallClock(m_position);
    // The offset is measured from the end of the recording, not from the present: with lastTime()
    // at 600 and the position at 467 it reads 02:13 behind. Without a valid wall clock the offset
    // stands alone.
    const QString behind = QStringLiteral("\u2212") + clockText(m_recording.lastTime() - m_position);
    return wall.isValid() ? tr("%1, %2").arg(behind, wall.toLocalTime().toString(QStringLiteral("HH:mm:ss")))
                          : behind;
}

void RewindTimeline::refresh()
{
    const bool any = m_recording.isStarted();
    setEnabled(any);
    // Changing the range can clamp the slider's value and emit valueChanged, so the flag must be
    // up before setRange().
    m_updatingSlider = true;
    m_slider->setRange(0, any ? unitsFor(m_recording.lastTime()) : 0);
    if (!m_rewound)
        m_slider->setValue(m_slider->maximum());
    else if (m_position < m_recording.firstTime())
        moveTo(m_recording.firstTime(), false); // the moment fell out of the kept span
    m_updatingSlider = false;

    QVector<MarkedSlider::Mark> marks;
    marks.reserve(int(m_recording.marks().size()));
    for (const RecordingMark& m : m_recording.marks())
        marks.push_back({unitsFor(m.time), markColor(m.kind), m.text});
    m_slider->setMarks(std::move(marks));
    // Needed after the flag is lowered: showPosition() leaves the slider alone while it is up,
    // even when called through moveTo() above. This call puts a rewound slider at its unit in the
    // new range.
    showPosition();
}

void RewindTimeline::showPosition()
{
    m_banner->setVisible(m_rewound);
    m_banner->setText(bannerText());
    m_live->setEnabled(m_rewound);
    m_stepForward->setEnabled(m_rewound);
    m_play->setText(isPlaying() ? tr("Pause") : tr("Play"));
    m_play->setAccessibleName(m_play->text());
    // From live, play needs a recording with some length; once rewound it stays enabled.
    m_play->setEnabled(m_rewound || m_recording.lastTime() > m_recording.firstTime());
    if (m_rewound && !m_updatingSlider) {
        m_updatingSlider = true;
        m_slider->setValue(unitsFor(m_position));
        m_updatingSlider = false;
    }
}

void RewindTimeline::sliderMovedTo(int value)
{
    if (m_updatingSlider)
        return;
    // The right end means live, so dragging there leaves the replay instead of showing the last
    // recorded moment. Any lower value is a time: 1330 is 133 seconds after firstTime(). Play is
    // not stopped by a drag and goes on from the new place.
    if (value >= m_slider->maximum()) {
        goLive();
        return;
    }
    moveTo(m_recording.firstTime() + double(value) / kUnitsPerSecond, true);
}

void RewindTimeline::rewindTo(double localTime)
{
    pause();
    moveTo(localTime, false);
}

void RewindTimeline::moveTo(double localTime, bool fromSlider)
{
    if (!m_recording.isStarted())
        return;
    // Callers may pass times outside the kept span; they land on its nearest end.
    localTime = qBound(m_recording.firstTime(), localTime, m_recording.lastTime());
    const bool wasRewound = m_rewound;
    // A replay already at m_position is moved on from there, while one entered from live is first
    // set up by seek(). m_position must keep the old moment until advance() has used it.
    if (wasRewound)
        m_recording.advance(m_replay, m_position, localTime);
    else
        m_recording.seek(m_replay, localTime);
    m_position = localTime;
    m_rewound = true;
    // A drag has already placed the slider, so only the banner and the buttons that depend on
    // being rewound are brought up to date.
    if (!fromSlider)
        showPosition();
    else {
        m_banner->setVisible(true);
        m_banner->setText(bannerText());
        m_live->setEnabled(true);
        m_stepForward->setEnabled(true);
    }
    // Listeners get the session only on entering the replay; later moves change that same session
    // and are told by momentChanged() alone. The order lets them switch sessions before they
    // redraw.
    if (!wasRewound)
        emit shownSessionChanged(&m_replay.state());
    emit momentChanged();
}

void RewindTimeline::goLive()
{
    m_playTimer.stop();
    const bool was = m_rewound;
    m_rewound = false;
    // Without the flag, setting the maximum would reach sliderMovedTo(), which would call goLive()
    // again.
    m_updatingSlider = true;
    m_slider->setValue(m_slider->maximum());
    m_updatingSlider = false;
    showPosition();
    // Calling this while already live still resets the controls but emits nothing.
    if (was) {
        emit shownSessionChanged(nullptr);
        emit momentChanged();
    }
}

void RewindTimeline::play()
{
    if (!m_rewound) {
        // From live, play starts a little back, so there is something to see.
        moveTo(m_recording.lastTime() - 30.0, false);
    }
    // Started after the move, so the time spent on seeking is not counted as playing time in the
    // first tick.
    m_playClock.start();
    m_playTimer.start();
    showPosition();
}

void RewindTimeline::pause()
{
    m_playTimer.stop();
    showPosition();
}

void RewindTimeline::togglePlay()
{
    if (isPlaying())
        pause();
    else
        play();
}

void RewindTimeline::setSpeed(double factor)
{
    // Zero, negative and unreadable factors become 1. A positive factor missing from the box, such
    // as 2, is still used and leaves the box as it was.
    m_speed = factor > 0 ? factor : 1.0;
    const int i = m_speedBox->findData(m_speed);
    // Changing the index calls setSpeed() again through the box's signal; the index then matches
    // and the second call ends here.
    if (i >= 0 && i != m_speedBox->currentIndex())
        m_speedBox->setCurrentIndex(i);
}

void RewindTimeline::step(int direction)
{
    pause();
    // From live, a step back starts at the end of the recording and so enters the replay one
    // second before it.
    const double from = m_rewound ? m_position : m_recording.lastTime();
    const double to = from + direction * kStepSeconds;
    // A step that reaches the end returns to live: with lastTime() at 100, a step on from 99.5
    // aims at 100.5 and leaves the replay.
    if (m_rewound && to >= m_recording.lastTime()) {
        goLive();
        return;
    }
    moveTo(to, false);
}

void RewindTimeline::playTick()
{
    // Measured time is used rather than the timer's interval, so late ticks do not slow the play.
    // At 4×, 20 milliseconds move the position by 0.08 seconds, and a tick that took 50 moves it
    // by 0.2.
    const double elapsed = double(m_playClock.restart()) / 1000.0;
    const double to = m_position + elapsed * m_speed;
    // Play that catches up with the recording ends in goLive(), which also stops this timer.
    if (to >= m_recording.lastTime()) {
        goLive();
        return;
    }
    moveTo(to, false);
}
