#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

class CWavOut;

// The voice tick for outputs that have voice waiting to start, and only for those: an output joins when
// voice arrives while it is not playing and leaves once it started (or has nothing left), so the tick's cost
// follows the players who talk, and a program whose players are all silent has no tick at all.
class VoiceStartQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 10;

    explicit VoiceStartQueue(QObject* parent = nullptr);
    ~VoiceStartQueue() override;

    // Called by the output itself; an output is held at most once.
    void add(CWavOut* output);
    void remove(CWavOut* output);
    int pendingCount() const { return int(m_pending.size()); }
    bool isTicking() const { return m_timer.isActive(); }

    // Starts every waiting output that is due at `now` (the start rule of CWavOut::isDueToStart); an
    // output whose device cannot be opened waits for the next tick. Returns how many started.
    int startDue(double now);

signals:
    // A tick started this many outputs: whoever lists the talking players refreshes.
    void started(int count);

private:
    void tick();
    void updateTimer();

    QTimer m_timer;
    std::vector<CWavOut*> m_pending; // not owned; each leaves in its destructor
};
