/*
 * Fetches a player's profile and cuts the avatar address out of it by plain text search, without
 * an XML parser. find() starts the request, and avatarFound carries the answer whether or not an
 * address was found.
 */
#include "playeravatarlocator.h"

#include "consolesettings.h"
#include "guardedfetch.h"

#include <QTimer>

PlayerAvatarLocator::PlayerAvatarLocator(quint64 steamId, GuardedFetch* fetch,
                                         const GuardedFetch::Limits& limits, QObject* parent)
    : QObject(parent), m_steamId(steamId), m_fetch(fetch), m_limits(limits)
{
}

QString PlayerAvatarLocator::avatarAddress(const QByteArray& profile)
{
    static const QByteArray open = "<avatarIcon><![CDATA[";
    static const QByteArray close = "]]></avatarIcon>";
    const int begin = profile.indexOf(open);
    if (begin < 0)
        return QString();
    const int from = begin + open.size();
    // A missing end marker gives -1, which the test below catches. For
    // "<avatarIcon><![CDATA[ab]]></avatarIcon>" begin is 0, from is 21 and end is 23, so two bytes
    // are taken.
    const int end = profile.indexOf(close, begin);
    if (end < from)
        return QString();
    return QString::fromUtf8(profile.mid(from, end - from)).trimmed();
}

void PlayerAvatarLocator::find()
{
    const QUrl url = ConsoleSettings::profileUrl(ConsoleSettings::steamCommunityBase(), m_steamId, true);
    const quint64 id = url.isValid()
                           ? m_fetch->get(url, m_limits, this,
                                          [this](const GuardedFetch::Result& r) { urlLoaded(r.ok, r.body); })
                           : 0;
    if (id == 0) // no service to ask: answered from the event loop, like any other answer
        QTimer::singleShot(0, this, [this]() { emit avatarFound(QString()); });
}

void PlayerAvatarLocator::urlLoaded(bool ok, const QByteArray& body)
{
    // A failed read and a profile without the markers look the same to the receiver, which shows
    // the default picture for both.
    emit avatarFound(ok ? avatarAddress(body) : QString());
}
