/*
 * Remembers entered commands across runs and steps back and forth through them. add() appends a
 * command and stores the whole list at once, while previous() and next() move m_walk over it.
 * m_walk is -1 while no walk is under way, and m_typed holds the text that was in the field when
 * one began.
 */
#include "commandhistory.h"

#include "consolesettings.h"

#include <QSettings>

#include <algorithm>

namespace {

const char kGroup[] = "windows/rcon";
const char kKey[] = "history";
const QString kPasswordCommand = QStringLiteral("rcon_password");

// QSettings cannot be copied; returning a temporary works because C++17 builds it directly in the
// caller's variable.
QSettings store()
{
    return QSettings{QLatin1String(ConsoleSettings::kOrganization),
                     QLatin1String(ConsoleSettings::kApplication)};
}

} // namespace

CommandHistory::CommandHistory()
{
    QSettings s = store();
    s.beginGroup(QLatin1String(kGroup));
    m_entries = s.value(QLatin1String(kKey)).toStringList();
    // A history from an older run or a hand-edited file follows today's rules too.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [this](const QString& e) { return e.trimmed().isEmpty() || isSecret(e); }),
                    m_entries.end());
    // The oldest entries are at the front and go first.
    while (m_entries.size() > kMaxEntries)
        m_entries.removeFirst();
}

bool CommandHistory::isSecret(const QString& command) const
{
    // Looked for anywhere in the line, since the command can follow another one, as in "status;
    // rcon_password x".
    if (command.contains(kPasswordCommand, Qt::CaseInsensitive))
        return true;
    for (const QString& secret : m_secrets) {
        if (command.contains(secret))
            return true;
    }
    return false;
}

void CommandHistory::add(const QString& command)
{
    m_walk = -1;
    const QString line = command.trimmed();
    if (line.isEmpty())
        return;
    if (line.startsWith(kPasswordCommand, Qt::CaseInsensitive)) {
        // "rcon_password NEW": later lines holding NEW are kept out as well.
        QString value = line.mid(kPasswordCommand.size()).trimmed();
        // "abc" in quotes has size 5 and becomes abc. The size check leaves a lone quote as it is,
        // though it both starts and ends with one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (!value.isEmpty())
            m_secrets.insert(value);
    }
    if (isSecret(line))
        return;
    // A repeated command moves to the end: a, b and then a again leaves b, a.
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
    // A walk starts one past the end: with three entries m_walk goes to 3 and then to 2, the
    // newest. At 0 it stays on the oldest.
    if (m_walk < 0) {
        m_typed = typed;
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
    // Stepping past the newest entry ends the walk and brings back the typed text.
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
