#pragma once

#include "guardedfetch.h"

#include <QObject>
#include <QString>

// Finds the address of a player's avatar picture in the XML form of their profile (at most 256 KiB, bounded
// in time): the text between "<avatarIcon><![CDATA[" and "]]></avatarIcon>". avatarFound carries an empty
// address when the profile cannot be read or names no picture.
class PlayerAvatarLocator : public QObject
{
    Q_OBJECT

public:
    // `fetch` is not owned.
    PlayerAvatarLocator(quint64 steamId, GuardedFetch* fetch, const GuardedFetch::Limits& limits,
                        QObject* parent = nullptr);

    // The address between the markers, or empty.
    static QString avatarAddress(const QByteArray& profile);

signals:
    void avatarFound(const QString& url);

public slots:
    void find();

private:
    void urlLoaded(bool ok, const QByteArray& body);

    quint64 m_steamId;
    GuardedFetch* m_fetch; // not owned
    GuardedFetch::Limits m_limits;
};
