#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariantList>

// A collection of its own in the test run's real keyring (gnome-keyring), with a password of its own, that
// a test can lock and unlock the way a user's login does, without touching the collection other tests use
// at the same time. Removed with everything in it by the destructor.
class LockableCollection
{
public:
    LockableCollection();
    ~LockableCollection();
    LockableCollection(const LockableCollection&) = delete;
    LockableCollection& operator=(const LockableCollection&) = delete;

    // Whether a keyring runs on the session bus. Only a running one counts: asking an activatable one
    // would start a keyring daemon on the user's own session.
    static bool serviceRunning();
    // False, with errorString(), when the keyring does not offer what is needed.
    bool create();
    // Stores a secret under these attributes in this collection.
    bool store(const QMap<QString, QString>& attributes, const QByteArray& secret);
    bool lock();
    bool unlock();
    QString errorString() const { return m_error; }
    // What the user would type to unlock it.
    QByteArray password() const { return m_password; }

private:
    bool openSession();
    bool call(const QString& path, const QString& interface, const QString& method, const QVariantList& args,
              QVariantList* answer = nullptr);

    QString m_path;
    QString m_session;
    QByteArray m_password;
    QString m_error;
};

// A test's own collection as `name`, or the test is skipped where the run's keyring cannot give it one.
#define LOCKABLE_COLLECTION_OR_SKIP(name)                                                                    \
    LockableCollection name;                                                                                 \
    if (!LockableCollection::serviceRunning())                                                               \
        QSKIP("No Secret Service runs on the session bus (scripts/test.sh starts one).");                    \
    if (!name.create())                                                                                      \
    QSKIP(qPrintable(QStringLiteral("This keyring cannot make a collection to lock: ") + name.errorString()))
