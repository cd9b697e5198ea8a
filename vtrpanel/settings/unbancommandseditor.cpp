/*
 * Lets the user edit the stored unban commands as table text and writes them back as lists. load
 * fills the rows from the settings, with the row for every game first; save has findProblem check
 * the whole table and only then replaces the stored group. commandsOf and gameOf translate cells
 * back into stored values, and both the check and the writing go through them, so what was checked
 * is what is written. Row 0 is special throughout: it cannot be renamed or removed.
 */
#include "unbancommandseditor.h"

#include "unbancommands.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The same key that UnbanCommands::forGame reads first. If the two differed, the first row would
// be saved where no lookup finds it.
const QString kEveryGame = QStringLiteral("default");

// "removeid {steamid}; writeid" gives two commands. Blank parts, as after a trailing ";", are
// dropped, and a cell without an item counts as empty.
QStringList commandsOf(const QTableWidgetItem* item)
{
    QStringList out;
    if (!item)
        return out;
    for (const QString& part : item->text().split(QLatin1Char(';'))) {
        const QString command = part.trimmed();
        if (!command.isEmpty())
            out.append(command);
    }
    return out;
}

// The row for every game shows a translated label, so its real key lies in Qt::UserRole and goes
// before the text. The other rows have no such data and are known by their trimmed text.
QString gameOf(const QTableWidget* table, int row)
{
    const QTableWidgetItem* item = table->item(row, UnbanCommandsEditor::kGame);
    if (!item)
        return QString();
    const QString key = item->data(Qt::UserRole).toString();
    return key.isEmpty() ? item->text().trimmed() : key;
}

} // namespace

UnbanCommandsEditor::UnbanCommandsEditor(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        tr("The rcon commands Unban in the Ban List sends, one after the other, separated by \";\". "
           "{steamid}, {steamid3} and {steamid64} stand for the player's SteamID, {ip} for the address. "
           "A game's empty cell uses the commands for every game."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("tblUnbanCommands"));
    m_table->setAccessibleName(tr("Unban commands per game"));
    m_table->setHorizontalHeaderLabels({tr("Game folder"), tr("By SteamID"), tr("By address")});
    m_table->verticalHeader()->hide();
    // The two lists share the width; the built-in ones show whole.
    m_table->horizontalHeader()->setSectionResizeMode(kSteamId, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(kAddress, QHeaderView::Stretch);
    const QFontMetrics metrics = fontMetrics();
    m_table->setMinimumWidth(metrics.horizontalAdvance(tr("Every game")) +
                             2 * metrics.horizontalAdvance(QStringLiteral("removeid {steamid}; writeid")) +
                             8 * metrics.averageCharWidth());
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setTabKeyNavigation(false); // Tab leaves the table; arrows move, F2 or typing edits
    layout->addWidget(m_table, 1);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblUnbanProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("A&dd Game"), this);
    add->setObjectName(QStringLiteral("cmdAddUnbanGame"));
    add->setAccessibleName(tr("Add unban commands for a game"));
    m_remove = new QPushButton(tr("Re&move Game"), this);
    m_remove->setObjectName(QStringLiteral("cmdRemoveUnbanGame"));
    m_remove->setAccessibleName(tr("Remove the selected game's unban commands"));
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(m_remove);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &UnbanCommandsEditor::addGame);
    connect(m_remove, &QPushButton::clicked, this, &UnbanCommandsEditor::removeGame);
    connect(m_table, &QTableWidget::currentCellChanged, this, &UnbanCommandsEditor::updateButtons);
    // The message stays while anything in the table is still wrong and goes with the edit that
    // mends the last problem. Visibility is tested first, so ordinary edits do not check the whole
    // table.
    connect(m_table, &QTableWidget::itemChanged, this, [this] {
        if (m_problem->isVisible() && problem().isEmpty())
            m_problem->hide();
    });
    // No cell is current yet, so the row is -1 and Remove Game starts disabled.
    updateButtons();
}

void UnbanCommandsEditor::addRow(const QString& game, const QStringList& steamId, const QStringList& address)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* gameItem = new QTableWidgetItem(game);
    // The label is only for show: the key is kept beside it, and the cell is made read-only
    // because editing the label would not change the key gameOf returns.
    if (game == kEveryGame) {
        gameItem->setText(tr("Every game"));
        gameItem->setData(Qt::UserRole, kEveryGame);
        gameItem->setFlags(gameItem->flags() & ~Qt::ItemIsEditable);
    }
    m_table->setItem(row, kGame, gameItem);
    for (const auto& cell : {qMakePair(int(kSteamId), steamId), qMakePair(int(kAddress), address)}) {
        auto* item = new QTableWidgetItem(cell.second.join(QStringLiteral("; ")));
        item->setToolTip(item->text());
        m_table->setItem(row, cell.first, item);
    }
}

// Replaces whatever the table holds, unsaved edits included.
void UnbanCommandsEditor::load(QSettings& settings)
{
    m_table->setRowCount(0);
    settings.beginGroup(QLatin1String(UnbanCommands::kGroup));
    QStringList games = settings.childGroups();
    settings.endGroup();
    // "default" gets its own row below, ahead of the sorted games.
    games.removeAll(kEveryGame);
    games.sort();
    // forGame opens the settings group itself, so the group must be closed around this call;
    // otherwise it would look for a group inside the group. With no game named it returns the
    // commands for every game, the built-in ones where nothing is stored, so the first row shows
    // what is really in use.
    const UnbanCommands every = UnbanCommands::forGame(settings, QString());
    addRow(kEveryGame, every.steamIdTemplates, every.addressTemplates);
    settings.beginGroup(QLatin1String(UnbanCommands::kGroup));
    // A game's lists are read directly and not through forGame: that would fill empty cells with
    // the fallback commands, and the next save would store them as the game's own.
    for (const QString& game : games)
        addRow(game, settings.value(game + QStringLiteral("/steamId")).toStringList(),
               settings.value(game + QStringLiteral("/address")).toStringList());
    settings.endGroup();
    m_table->resizeColumnToContents(kGame);
    m_problem->hide();
    updateButtons();
}

// Rows are checked from the top, and in each the name, then the SteamID commands, then the address
// commands. *column is set before each check, so on return it names the cell at fault; when the
// result is -1 neither output means anything.
int UnbanCommandsEditor::findProblem(int* column, QString* why) const
{
    QStringList seen;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString game = gameOf(m_table, row);
        *column = kGame;
        if (game.isEmpty()) {
            *why = tr("A game needs its folder name (for example \"tf\").");
            return row;
        }
        // A slash would split the settings key into further groups, and forGame passes over a name
        // that holds "/".
        if (game.contains(QLatin1Char('/')) || game.contains(QLatin1Char('\\')) || game.contains(QLatin1Char(';'))) {
            *why = tr("\"%1\" is not a game folder name.").arg(game);
            return row;
        }
        // Case is ignored because some settings stores ignore it in keys, where "TF" would
        // overwrite "tf". A row the user names "default" is caught here too, since row 0 already
        // holds that key.
        if (seen.contains(game, Qt::CaseInsensitive)) {
            *why = tr("\"%1\" is in the table twice.").arg(game);
            return row;
        }
        seen.append(game);
        const bool every = game == kEveryGame;
        const QStringList steamId = commandsOf(m_table->item(row, kSteamId));
        const QStringList address = commandsOf(m_table->item(row, kAddress));
        *column = kSteamId;
        // An empty cell is fine for a game, which then falls back, but not in the row for every
        // game, which the others fall back to. The assignment inside the condition leaves the
        // reason in *why when the check fails.
        if ((every || !steamId.isEmpty()) && !(*why = UnbanCommands::steamIdTemplateProblem(steamId)).isEmpty())
            return row;
        *column = kAddress;
        if ((every || !address.isEmpty()) && !(*why = UnbanCommands::addressTemplateProblem(address)).isEmpty())
            return row;
    }
    return -1;
}

QString UnbanCommandsEditor::problem() const
{
    int column = 0;
    QString why;
    return findProblem(&column, &why) < 0 ? QString() : why;
}

bool UnbanCommandsEditor::save(QSettings& settings)
{
    int column = 0;
    QString why;
    const int row = findProblem(&column, &why);
    if (row >= 0) {
        // The cell's text and not its key, so the message says "Every game" as the table does.
        const QString game = m_table->item(row, kGame) ? m_table->item(row, kGame)->text() : QString();
        m_problem->setText(tr("Unban commands, %1: %2").arg(game, why));
        m_problem->show();
        m_table->setCurrentCell(row, column);
        m_table->setFocus();
        return false;
    }
    m_problem->hide();
    settings.beginGroup(QLatin1String(UnbanCommands::kGroup));
    // An empty key removes everything in the open group. Without this, games taken out of the
    // table would stay in the store. It comes after the check, so a refused table leaves the
    // stored commands as they were.
    settings.remove(QString());
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QString game = gameOf(m_table, r);
        const QStringList steamId = commandsOf(m_table->item(r, kSteamId));
        const QStringList address = commandsOf(m_table->item(r, kAddress));
        if (!steamId.isEmpty())
            settings.setValue(game + QStringLiteral("/steamId"), steamId);
        if (!address.isEmpty())
            settings.setValue(game + QStringLiteral("/address"), address);
        // A game with no commands of its own is kept as a row all the same, so it does not vanish.
        if (steamId.isEmpty() && address.isEmpty())
            settings.setValue(game + QStringLiteral("/steamId"), QStringList());
    }
    settings.endGroup();
    return true;
}

// The new row has no name, which findProblem refuses, so the name cell opens for typing at once.
void UnbanCommandsEditor::addGame()
{
    addRow(QString(), {}, {});
    const int row = m_table->rowCount() - 1;
    m_table->setCurrentCell(row, kGame);
    m_table->editItem(m_table->item(row, kGame));
}

void UnbanCommandsEditor::removeGame()
{
    const int row = m_table->currentRow();
    // Keeps row 0, and also covers -1, when no cell is current.
    if (row > 0)
        m_table->removeRow(row);
    updateButtons();
}

void UnbanCommandsEditor::updateButtons()
{
    // The row for every game stays.
    m_remove->setEnabled(m_table->currentRow() > 0);
}
