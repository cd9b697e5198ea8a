/*
 * Narrows the server table by group and text, and sums up how many servers are logged in. A change
 * in either field emits filterChanged, after which accepts can be asked again for each position.
 * The saved list and the server list are matched by position, so entry i and server i must belong
 * together. updateGroups has to be called when the saved list changes, since the group choices are
 * a copy.
 */
#include "serverfilterbar.h"

#include "savedserverlist.h"
#include "server.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

namespace {

// Item data of the two choices that are no group name.
enum Choice
{
    // Stored as int, while group names are stored as strings; accepts tells them apart by that
    // type.
    AllGroups = 1,
    NoGroup = 2,
};

} // namespace

ServerFilterBar::ServerFilterBar(const SavedServerList& savedServers, const QList<Server*>& servers,
                                 QWidget* parent)
    : QWidget(parent), m_savedServers(savedServers), m_servers(servers), m_group(new QComboBox(this)),
      m_text(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* groupLabel = new QLabel(tr("&Group:"), this);
    groupLabel->setBuddy(m_group);
    m_group->setObjectName(QStringLiteral("cmbGroup"));
    m_group->setAccessibleName(tr("Group"));
    m_group->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* textLabel = new QLabel(tr("F&ilter:"), this);
    textLabel->setBuddy(m_text);
    m_text->setObjectName(QStringLiteral("txtFilter"));
    m_text->setAccessibleName(tr("Filter servers"));
    m_text->setPlaceholderText(tr("Name, address, map…"));
    m_text->setClearButtonEnabled(true);
    m_text->installEventFilter(this);
    layout->addWidget(groupLabel);
    layout->addWidget(m_group);
    layout->addWidget(textLabel);
    layout->addWidget(m_text, 1);
    // The combo box is still empty here, so the current text is empty and this first fill emits no
    // filterChanged.
    updateGroups();
    connect(m_group, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ServerFilterBar::filterChanged);
    connect(m_text, &QLineEdit::textChanged, this, &ServerFilterBar::filterChanged);
}

// Escape empties a filled field and is consumed. In an empty field it passes on, so whatever else
// uses Escape still gets it. The type check must come before the cast, as only key events are
// QKeyEvents.
bool ServerFilterBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_text->text().isEmpty()) {
        m_text->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ServerFilterBar::updateGroups()
{
    // Entries with the groups "EU", none, "us" and "EU" give the choices All groups, EU, us, No
    // group. The duplicate test is case-sensitive, though the sorting is not.
    QStringList groups;
    bool ungrouped = false;
    for (const SavedServer& entry : m_savedServers.entries) {
        if (entry.group.isEmpty())
            ungrouped = true;
        else if (!groups.contains(entry.group))
            groups << entry.group;
    }
    groups.sort(Qt::CaseInsensitive);
    // Both must be read before clear() empties the box: the data finds the choice again, the text
    // shows whether it changed.
    const QVariant current = m_group->currentData();
    const QString currentText = m_group->currentText();
    // Clearing and refilling move the current index, and each move would otherwise emit
    // filterChanged. Only the combo box is silenced, so the bar's own signal below still goes out.
    const QSignalBlocker quiet(m_group);
    m_group->clear();
    m_group->addItem(tr("All groups"), int(AllGroups));
    for (const QString& group : qAsConst(groups))
        m_group->addItem(group, group);
    if (ungrouped && !groups.isEmpty())
        m_group->addItem(tr("No group"), int(NoGroup));
    // When the last "EU" entry is gone, findData gives -1 and the choice falls back to All groups
    // at index 0.
    int keep = m_group->findData(current);
    if (keep < 0)
        keep = 0;
    m_group->setCurrentIndex(keep);
    // Only the list changed, not what is shown, unless the chosen group is gone.
    if (m_group->currentText() != currentText && !currentText.isEmpty())
        emit filterChanged();
}

bool ServerFilterBar::accepts(int index) const
{
    if (index < 0 || index >= m_savedServers.entries.size())
        return false;
    const SavedServer& entry = m_savedServers.entries.at(index);
    // A string must equal the entry's group exactly. Of the int choices only NoGroup refuses
    // anything; AllGroups passes both branches.
    const QVariant group = m_group->currentData();
    if (group.type() == QVariant::String) {
        if (entry.group != group.toString())
            return false;
    } else if (group.toInt() == NoGroup && !entry.group.isEmpty()) {
        return false;
    }
    const QString text = m_text->text().trimmed();
    if (text.isEmpty())
        return true;
    const auto has = [&text](const QString& field) { return field.contains(text, Qt::CaseInsensitive); };
    // Address and port are searched as one string, so ":27015" finds servers by port.
    if (has(entry.name) || has(entry.group) ||
        has(entry.ip + QLatin1Char(':') + QString::number(entry.effectivePort())))
        return true;
    // Without a server at this position only the saved fields count, and they did not match.
    if (index >= m_servers.size())
        return false;
    const Server& server = *m_servers.at(index);
    return has(server.state.hostname) || has(QString::fromLatin1(server.state.gameDir)) ||
           has(QString::fromLatin1(server.state.mapName));
}

QString ServerFilterBar::countsText() const
{
    struct Count
    {
        int up = 0;
        int all = 0;
    };
    QMap<QString, Count> byGroup;
    Count total;
    // Stops at the shorter list, so an entry without its server is not counted.
    const int n = std::min(m_servers.size(), m_savedServers.entries.size());
    for (int i = 0; i < n; ++i) {
        Count& c = byGroup[m_savedServers.entries.at(i).group];
        const bool up = m_servers.at(i)->isLoggedIn();
        c.up += up;
        ++c.all;
        total.up += up;
        ++total.all;
    }
    // Only ungrouped servers: nine with three logged in give "3 of 9". With no servers the map is
    // empty, this test fails and the result is an empty string.
    if (byGroup.size() <= 1 && byGroup.contains(QString()))
        return tr("%1 of %n server(s) up", nullptr, total.all).arg(total.up);
    QStringList parts;
    // The map is sorted by group name, which puts the empty key first. It is skipped here and
    // added after the loop, so "No group" comes last.
    for (auto it = byGroup.cbegin(); it != byGroup.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        parts << tr("%1: %2/%3 up").arg(it.key()).arg(it->up).arg(it->all);
    }
    if (byGroup.contains(QString()))
        parts << tr("No group: %1/%2 up").arg(byGroup.value(QString()).up).arg(byGroup.value(QString()).all);
    return parts.join(QStringLiteral("  ·  "));
}
