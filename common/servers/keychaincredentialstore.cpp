#include "keychaincredentialstore.h"
#include "secretserviceprobe.h"
#include "serverslogging.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt5keychain/keychain.h>

namespace {
bool s_stalled = false;
// Jobs that outlived their time limit and have not finished yet.
int s_overdue = 0;
} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString& service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs)
{
}

bool KeychainCredentialStore::hasStalled()
{
    return s_stalled;
}

ICredentialStore::Result KeychainCredentialStore::readPassword(const QString& key, QString& password)
{
    // Reading an item of a locked collection through the library makes the desktop prompt for the
    // keyring's password (where it can show a prompt) and waits for the user, far past any time limit of
    // ours; where it cannot, the answer is "not found". So a locked item is told apart first, and never read:
    // the user unlocks when asked to, through the keyring's own prompt (KeyringUnlock).
    if (!s_stalled && SecretServiceProbe::lockedItemExists(m_service, key, m_timeoutMs))
        return Result::Locked;
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    QString text;
    const Result result = run(job, &text);
    if (result == Result::Ok)
        password = text;
    return result;
}

ICredentialStore::Result KeychainCredentialStore::writePassword(const QString& key, const QString& password)
{
    // The same prompt as for reading comes up when the collection written to is locked: nothing is written
    // then, and the caller keeps the password until the keyring opens.
    if (!s_stalled && !SecretServiceProbe::lockedWriteTarget(m_timeoutMs).isEmpty())
        return Result::Locked;
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(password);
    return run(job, nullptr);
}

ICredentialStore::Result KeychainCredentialStore::removePassword(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const Result result = run(job, nullptr);
    // Removing from a locked collection is reported as done, yet the item stays.
    if (result == Result::Ok && SecretServiceProbe::lockedItemExists(m_service, key, m_timeoutMs))
        return Result::Locked;
    return result;
}

ICredentialStore::Result KeychainCredentialStore::run(QKeychain::Job* job, QString* text)
{
    if (s_stalled || !QCoreApplication::instance()) {
        delete job;
        return Result::Unavailable;
    }
    // Never fall back to writing the secret into a plain settings file.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);

    // The job may outlive this call (timeout), so its results are copied out in
    // the handler and the job is never touched afterwards; it deletes itself.
    struct Outcome
    {
        bool done = false;
        QKeychain::Error error = QKeychain::NoError;
        QString errorString;
        QString text;
    } outcome;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&outcome, &loop, text](QKeychain::Job* j) {
        outcome.done = true;
        outcome.error = j->error();
        outcome.errorString = j->errorString();
        if (text && outcome.error == QKeychain::NoError) {
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j))
                outcome.text = read->textData();
        }
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    job->start();
    if (!outcome.done) {
        timer.start(m_timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!outcome.done) {
        // Later jobs would queue behind this one, so none is started while it is out; once it ends (a
        // prompt the user answered late, an error of the bus) the store is asked again.
        s_stalled = true;
        ++s_overdue;
        QObject::connect(job, &QKeychain::Job::finished, QCoreApplication::instance(), [] {
            if (--s_overdue == 0)
                s_stalled = false;
        });
        qCWarning(lcServers,
                  "The secret store did not answer within %d ms; it is not asked again until it does.",
                  m_timeoutMs);
        return Result::Unavailable;
    }
    switch (outcome.error) {
    case QKeychain::NoError:
        if (text)
            *text = outcome.text;
        return Result::Ok;
    case QKeychain::EntryNotFound:
        return Result::NotFound;
    default:
        qCWarning(lcServers, "The secret store refused a request: %s", qPrintable(outcome.errorString));
        return Result::Unavailable;
    }
}
