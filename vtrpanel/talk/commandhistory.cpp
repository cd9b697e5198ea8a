/*
 * Records commands for recall while keeping out lines that would reveal a password. add() passes
 * each password it finds to learn(), which purges matching entries already held, and only then
 * lets isSecret() decide whether the line may stay. Secrets of this run are compared as plain
 * text, those of earlier runs by hashing pieces of the line. Changes are written back to the
 * settings at once, by save() for the lines and saveSecrets() for the hashes.
 */
#include "commandhistory.h"

#include "consolesettings.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace {

const char kGroup[] = "windows/rcon";
const char kKey[] = "history";
const char kSecretsKey[] = "secretHashes";
const QString kPasswordCommand = QStringLiteral("rcon_password");
constexpr int kSaltBytes = 16;

// QSettings can be neither copied nor moved, so the object must be built directly in the return
// statement; returning a named local would not compile.
QSettings store()
{
    return QSettings{QLatin1String(ConsoleSettings::kOrganization),
                     QLatin1String(ConsoleSettings::kApplication)};
}

// "rcon_password VALUE" or "rcon_password "VALUE"" anywhere in a line, as many times as it is there.
const QRegularExpression& passwordCommand()
{
    // Group 1 is the value with its quotes, group 2 only the text between them. An unquoted value
    // ends at a blank, semicolon or quote; a missing closing quote is tolerated.
    static const QRegularExpression re(QStringLiteral("rcon_password\\s+(\"([^\"]*)\"?|[^\\s;\"]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QByteArray saltedHash(const QByteArray& salt, const QString& text)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(text.toUtf8());
    return h.result();
}

} // namespace

CommandHistory::CommandHistory()
{
    QSettings s = store();
    s.beginGroup(QLatin1String(kGroup));
    // Each item is salt:length:hash, and base64 has no colon, so the split is unambiguous. value()
    // yields an empty string for a missing part, and the check below drops such items. The secrets
    // must be loaded before the entries, because isSecret() filters with them.
    for (const QString& item : s.value(QLatin1String(kSecretsKey)).toStringList()) {
        const QStringList parts = item.split(QLatin1Char(':'));
        bool ok = false;
        StoredSecret secret{QByteArray::fromBase64(parts.value(0).toLatin1()), parts.value(1).toInt(&ok),
                            QByteArray::fromBase64(parts.value(2).toLatin1())};
        if (parts.size() == 3 && ok && secret.length > 0 && !secret.salt.isEmpty() && secret.hash.size() == 32)
            m_storedSecrets.append(secret);
    }
    m_entries = s.value(QLatin1String(kKey)).toStringList();
    // A history from an older run or a hand-edited file follows today's rules too.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [this](const QString& e) { return e.trimmed().isEmpty() || isSecret(e); }),
                    m_entries.end());
    while (m_entries.size() > kMaxEntries)
        m_entries.removeFirst();
}

bool CommandHistory::matchesStored(const QString& line) const
{
    for (const StoredSecret& secret : m_storedSecrets) {
        // The hash covers a whole secret, so every substring of its length is tried: 10 units
        // against a length of 4 means positions 0 to 6, seven hashes. A line shorter than the
        // secret gives none.
        for (int at = 0; at + secret.length <= line.size(); ++at) {
            if (saltedHash(secret.salt, line.mid(at, secret.length)) == secret.hash)
                return true;
        }
    }
    return false;
}

bool CommandHistory::isSecret(const QString& command) const
{
    if (command.contains(kPasswordCommand, Qt::CaseInsensitive))
        return true;
    for (const QString& secret : m_secrets) {
        if (command.contains(secret))
            return true;
    }
    return matchesStored(command);
}

QString CommandHistory::masked(const QString& command) const
{
    QString out = command;
    // Right to left, so the earlier matches keep their places.
    QVector<QRegularExpressionMatch> matches;
    for (auto it = passwordCommand().globalMatch(command); it.hasNext();)
        matches.append(it.next());
    // Group 1 is replaced, so quotes vanish too and the eight stars don't show the value's length.
    for (int i = matches.size() - 1; i >= 0; --i)
        out.replace(matches[i].capturedStart(1), matches[i].capturedLength(1), QStringLiteral("********"));
    for (const QString& secret : m_secrets)
        out.replace(secret, QStringLiteral("********"));
    return out;
}

void CommandHistory::learn(const QString& secret, bool storeIt)
{
    // An empty secret would be contained in every line and empty the whole history.
    if (secret.isEmpty() || m_secrets.contains(secret))
        return;
    m_secrets.insert(secret);
    // Lines stored before the secret was known go now.
    const int before = m_entries.size();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&secret](const QString& e) { return e.contains(secret); }),
                    m_entries.end());
    if (m_entries.size() != before)
        save();
    // A secret that contains a stored one needs no hash of its own: any line holding it also holds
    // the stored one.
    if (!storeIt || matchesStored(secret))
        return;
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    // The length counts UTF-16 units, as mid() does in matchesStored(), not the UTF-8 bytes that
    // are hashed.
    m_storedSecrets.append(StoredSecret{salt, int(secret.size()), saltedHash(salt, secret)});
    while (m_storedSecrets.size() > kMaxStoredSecrets)
        m_storedSecrets.removeFirst();
    saveSecrets();
}

void CommandHistory::addSessionSecret(const QString& secret)
{
    learn(secret, false);
}

void CommandHistory::add(const QString& command)
{
    // Ends the walk first, even for a blank line, since the changes below shift the indexes.
    m_walk = -1;
    const QString line = command.trimmed();
    if (line.isEmpty())
        return;
    // "rcon_password NEW", also after other commands ("echo x; rcon_password NEW"): later lines holding NEW
    // are kept out as well.
    for (auto it = passwordCommand().globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 2 is null only for an unquoted value; an empty pair of quotes gives an empty
        // string, which learn() ignores.
        learn(m.captured(2).isNull() ? m.captured(1) : m.captured(2), true);
    }
    if (isSecret(line))
        return;
    // A repeated command moves to the newest place instead of appearing twice.
    m_entries.removeAll(line);
    m_entries.append(line);
    while (m_entries.size() > kMaxEntries)
        m_entries.removeFirst();
    save();
}

QString CommandHistory::previous(const QString& typed)
{
    if (m_entries.isEmpty())
        return typed;
    if (m_walk < 0) {
        m_typed = typed;
        // Starts one past the newest entry: with 3 entries, successive calls return 2, 1, 0 and
        // then stay at 0.
        m_walk = m_entries.size();
    }
    if (m_walk > 0)
        --m_walk;
    return m_entries.at(m_walk);
}

QString CommandHistory::next(const QString& current)
{
    if (m_walk < 0)
        return current;
    ++m_walk;
    if (m_walk >= m_entries.size()) {
        m_walk = -1;
        return m_typed;
    }
    return m_entries.at(m_walk);
}

void CommandHistory::save() const
{
    QSettings s = store();
    s.beginGroup(QLatin1String(kGroup));
    s.setValue(QLatin1String(kKey), m_entries);
}

void CommandHistory::saveSecrets() const
{
    QStringList items;
    for (const StoredSecret& secret : m_storedSecrets)
        items << QString::fromLatin1(secret.salt.toBase64()) + QLatin1Char(':') + QString::number(secret.length) +
                     QLatin1Char(':') + QString::fromLatin1(secret.hash.toBase64());
    QSettings s = store();
    s.beginGroup(QLatin1String(kGroup));
    s.setValue(QLatin1String(kSecretsKey), items);
}
