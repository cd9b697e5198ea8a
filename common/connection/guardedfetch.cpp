/*
 * Queues web fetches and runs a limited number of them at once through one network manager. get()
 * files a job under a fresh id and startWaiting() moves ids from the queue into start(), whose
 * signal handlers carry that id rather than a pointer, so a late signal for an ended job finds
 * nothing. Failure and success both end in finish(), while cancel() ends a job silently. A job
 * whose reply is set counts in m_running; one without is still in m_waiting.
 */
#include "guardedfetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kMaxRedirects = 3;

} // namespace

// At least one slot, since with zero the queue would never move.
GuardedFetch::GuardedFetch(int maxConcurrent, QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_maxConcurrent(qMax(1, maxConcurrent))
{
}

GuardedFetch::~GuardedFetch()
{
    for (Job& job : m_jobs)
        release(job);
    m_jobs.clear();
}

bool GuardedFetch::isAllowed(const QUrl& url)
{
    // An address carrying a user name or password is refused, even over https.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

quint64 GuardedFetch::get(const QUrl& url, const Limits& limits, QObject* context, Callback done)
{
    if (!isAllowed(url))
        return 0;
    const quint64 id = m_nextId++;
    Job job;
    job.url = url;
    job.limits = limits;
    job.hasContext = context != nullptr;
    job.context = context;
    job.done = std::move(done);
    m_jobs.insert(id, std::move(job));
    m_waiting.push_back(id);
    startWaiting();
    return id;
}

void GuardedFetch::cancel(quint64 id)
{
    auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return;
    // Read before release(), which clears the reply and with it the sign that this job holds a
    // slot.
    const bool wasRunning = it->reply != nullptr;
    release(*it);
    m_jobs.erase(it);
    if (wasRunning)
        --m_running;
    else
        m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), id), m_waiting.end());
    startWaiting();
}

void GuardedFetch::startWaiting()
{
    while (m_running < m_maxConcurrent && !m_waiting.empty()) {
        const quint64 id = m_waiting.front();
        m_waiting.pop_front();
        start(id);
    }
}

void GuardedFetch::start(quint64 id)
{
    // The id must still have a job, as operator[] would quietly create an empty one; that is why
    // cancel() also takes a waiting id out of the queue.
    Job& job = m_jobs[id];
    QNetworkRequest request(job.url);
    // Under this policy the reply holds at each redirect until onRedirected() emits
    // redirectAllowed().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // A compressed answer would be inflated past the size limit before we could count it.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = m_manager->get(request);
    job.reply = reply;
    ++m_running;

    // The whole answer has a deadline, not only each pause: a page sent a byte a second never ends otherwise.
    job.deadline = new QTimer(this);
    job.deadline->setSingleShot(true);
    connect(job.deadline, &QTimer::timeout, this, [this, id]() {
        finish(id, {false, {}, tr("The answer took too long.")});
    });
    // Time spent waiting in line does not count, but redirects do: one timer covers all hops.
    job.deadline->start(job.limits.timeoutMs);

    connect(reply, &QNetworkReply::redirected, this,
            [this, id](const QUrl& target) { onRedirected(id, target); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, id]() { onData(id); });
    connect(reply, &QNetworkReply::readyRead, this, [this, id]() { onData(id); });
    connect(reply, &QNetworkReply::finished, this, [this, id]() { onFinished(id); });
}

void GuardedFetch::onRedirected(quint64 id, const QUrl& target)
{
    auto it = m_jobs.find(id);
    if (it == m_jobs.end() || !it->reply)
        return;
    const QUrl resolved = it->url.resolved(target);
    const bool leavesHttps =
        it->url.scheme() == QLatin1String("https") && resolved.scheme() != QLatin1String("https");
    if (!isAllowed(resolved) || leavesHttps) {
        finish(id, {false, {}, tr("Refused a redirect to %1.").arg(resolved.toDisplayString())});
        return;
    }
    it->url = resolved;
    emit it->reply->redirectAllowed();
}

void GuardedFetch::onData(quint64 id)
{
    auto it = m_jobs.find(id);
    if (it == m_jobs.end() || !it->reply)
        return;
    const QVariant announced = it->reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 limit = it->limits.maxBytes;
    // The body is left unread until the end, so bytesAvailable() is all that has arrived. This
    // catches answers that announce no length; exactly the limit is still accepted.
    if ((announced.isValid() && announced.toLongLong() > limit) || it->reply->bytesAvailable() > limit)
        finish(id, {false, {}, tr("The answer is larger than %1 bytes.").arg(limit)});
}

void GuardedFetch::onFinished(quint64 id)
{
    auto it = m_jobs.find(id);
    if (it == m_jobs.end() || !it->reply)
        return;
    QNetworkReply* reply = it->reply;
    if (reply->error() != QNetworkReply::NoError) {
        finish(id, {false, {}, reply->errorString()});
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) {
        finish(id, {false, {}, tr("The server answered %1.").arg(status)});
        return;
    }
    // One byte more than allowed tells an oversized body from one that just fits: with a limit of
    // 1000, reading 1001 bytes means too large.
    QByteArray body = reply->read(it->limits.maxBytes + 1);
    if (body.size() > it->limits.maxBytes) {
        finish(id, {false, {}, tr("The answer is larger than %1 bytes.").arg(it->limits.maxBytes)});
        return;
    }
    finish(id, {true, std::move(body), QString()});
}

void GuardedFetch::release(Job& job)
{
    if (job.deadline) {
        job.deadline->stop();
        job.deadline->deleteLater();
        job.deadline = nullptr;
    }
    if (QNetworkReply* reply = job.reply) {
        job.reply = nullptr;
        // Must precede abort(), which emits finished() at once and would re-enter onFinished().
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        // May be inside one of its own signals.
        reply->deleteLater();
    }
}

void GuardedFetch::finish(quint64 id, Result result)
{
    auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return;
    // Taken out of the table first, so the callback may call get() or cancel() without disturbing
    // the job being ended.
    Job job = std::move(*it);
    m_jobs.erase(it);
    const bool wasRunning = job.reply != nullptr;
    release(job);
    if (wasRunning)
        --m_running;
    startWaiting();
    // A null QPointer alone could also mean that no context was given, hence the separate flag.
    if (job.hasContext && !job.context)
        return;
    if (job.done)
        job.done(result);
}
