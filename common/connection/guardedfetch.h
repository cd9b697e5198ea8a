#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The one way the programs read a page from outside (stats pages, profiles, avatar pictures). Pages from the
// internet are answers from strangers, so every fetch is bounded: https only (plain http only to 127.0.0.1,
// where the tests run their web server), a size limit, a time limit for the whole answer, no redirect that
// leaves https or the allowed addresses, and at most a few fetches at once (the rest wait in line). Every
// reply is freed, whatever happens. GUI thread only.
class GuardedFetch : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        qint64 maxBytes = 1024 * 1024;
        int timeoutMs = 15000;
    };

    struct Result
    {
        bool ok = false;
        QByteArray body; // empty unless ok
        QString error;   // why not, for a log line
    };
    using Callback = std::function<void(const Result&)>;

    static constexpr int kDefaultConcurrent = 3;

    explicit GuardedFetch(int maxConcurrent = kDefaultConcurrent, QObject* parent = nullptr);
    // Aborts what is running or waiting; no callback is called any more.
    ~GuardedFetch() override;

    // https with a host, or http to 127.0.0.1.
    static bool isAllowed(const QUrl& url);

    // Fetches `url` and calls `done` once, later, from the event loop. When `context` is given and is
    // destroyed first, `done` is not called. Returns the fetch's id, or 0 (and never calls `done`) when the
    // address is not allowed.
    quint64 get(const QUrl& url, const Limits& limits, QObject* context, Callback done);
    // Forgets a fetch that is waiting or running; its callback is not called.
    void cancel(quint64 id);

    int runningCount() const { return m_running; }
    int waitingCount() const { return int(m_waiting.size()); }

private:
    struct Job
    {
        QUrl url;
        Limits limits;
        bool hasContext = false;
        QPointer<QObject> context;
        Callback done;
        QNetworkReply* reply = nullptr;
        QTimer* deadline = nullptr;
    };

    void start(quint64 id);
    void startWaiting();
    void onRedirected(quint64 id, const QUrl& target);
    void onData(quint64 id);
    void onFinished(quint64 id);
    // Ends the fetch: the reply and its timer are freed, the next one in line starts, and the callback is
    // called last (it may start new fetches or even destroy this object).
    void finish(quint64 id, Result result);
    void release(Job& job);

    QNetworkAccessManager* m_manager; // child
    int m_maxConcurrent;
    int m_running = 0;
    quint64 m_nextId = 1;
    QHash<quint64, Job> m_jobs;
    std::deque<quint64> m_waiting;
};
