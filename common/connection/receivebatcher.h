#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>

class QAbstractSocket;

// Lets busy streams be read in batches instead of message by message, for a program that watches many
// servers: after a read, a stream's socket is reported readable again only once it holds kBatchBytes, or
// at the latest one to two periods later, when the mark drops back and whatever waits is read. A quiet
// stream's first bytes are read at once. The end of a stream and errors always come at once.
//
// Every read of a socket costs system calls, an acknowledgement sent back and a decryption; with a thousand
// servers each sending twenty small messages a second, reading them five at a time saves most of that.
class ReceiveBatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBatchBytes = 16384;

    // A period of 0 turns batching off: every stream is read as the data comes.
    explicit ReceiveBatcher(int periodMs, QObject* parent = nullptr);
    // Sockets still held are let go, so none waits for a mark that nobody drops.
    ~ReceiveBatcher() override;

    // After a read of a connected stream: the socket waits for a batch again.
    void hold(QAbstractSocket* socket);
    // The socket is going (or its stream ended): forget it, dropping its mark if still open.
    void release(QAbstractSocket* socket);

    int heldCount() const { return int(m_held.size()); }
    int periodMs() const { return m_periodMs; }
    // Turning it off lets every held socket go.
    void setPeriodMs(int periodMs);

private:
    struct Held
    {
        qintptr descriptor = -1;
        quint32 since = 0; // the tick count when it was held
    };
    void tick();
    static void drop(const Held& held);

    QHash<QAbstractSocket*, Held> m_held;
    QTimer m_timer;
    int m_periodMs = 0;
    quint32 m_ticks = 0;
};
