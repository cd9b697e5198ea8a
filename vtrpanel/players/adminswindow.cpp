/*
 * Shows the admin slots in use as a table and keeps the window's geometry from one opening to the
 * next. The constructor sets up columns, header and style before it restores the geometry and
 * fills the rows once. Later changes reach the table only through updateAdminList, because nothing
 * here listens to the session.
 */
#include "adminswindow.h"

#include "qtablestyle.h"
#include "sessionstate.h"
#include "subwindowgeometry.h"
#include "tablecells.h"
#include "ui_adminswindow.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

const char kGeometryName[] = "admins";

} // namespace

AdminsWindow::AdminsWindow(IVTRNetChannel* channel, SessionState& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::AdminsWindow>()), m_channel(channel), m_session(session)
{
    ui->setupUi(this);
    QTableWidget* table = ui->tblAdmins;
    table->setAccessibleName(tr("Admins"));
    static const int widths[3] = {20, 130, 120};
    tablecells::setColumns(table, {tr("#"), tr("Name"), tr("Status")}, widths);
    table->sortByColumn(0, Qt::AscendingOrder);
    // The status takes what the window has beyond the columns, rather than leaving an empty strip.
    table->horizontalHeader()->setStretchLastSection(true);
    tablecells::setupRowHeader(table, tablecells::kCellPointSize, fontMetrics().height());
    QTableStyle::install(table);
    connect(table, &QTableWidget::cellPressed, this, &AdminsWindow::adminListClicked);
    loadState();
    updateAdminList();
}

AdminsWindow::~AdminsWindow()
{
    // Runs before the ui member and the QWidget base are destroyed, so the window still has a
    // geometry to save.
    saveState();
}

QTableWidget* AdminsWindow::table() const
{
    return ui->tblAdmins;
}

void AdminsWindow::saveState()
{
    SubWindowGeometry::save(this, QLatin1String(kGeometryName));
}

void AdminsWindow::loadState()
{
    SubWindowGeometry::load(this, QLatin1String(kGeometryName));
}

void AdminsWindow::updateAdminList()
{
    QTableWidget* table = ui->tblAdmins;
    table->setUpdatesEnabled(false);
    // This count fixes the number of rows, while the loop below tests inUse itself, so the two
    // have to agree on which slots count.
    const int count = m_session.countAdmins();
    const bool resized = table->rowCount() != count;
    if (resized)
        table->setRowCount(count);
    // With sorting on, QTableWidget moves a row as soon as its sort cell changes, and the next
    // cells would land in another admin's row. Switching it back on sorts the finished rows.
    table->setSortingEnabled(false);
    int row = 0;
    // Slots in use are packed into consecutive rows: slots 0 and 3 fill rows 0 and 1. The index is
    // stored as an int so that 10 sorts after 9.
    for (const AdminSlot& admin : m_session.admins) {
        if (!admin.inUse)
            continue;
        // Unchanged cells are left alone, so an update that changes nothing repaints nothing.
        tablecells::setIfChanged(tablecells::cellAt(table, row, 0), Qt::DisplayRole, int(admin.index));
        tablecells::setIfChanged(tablecells::cellAt(table, row, 1), Qt::DisplayRole,
                                 QString::fromUtf8(admin.name));
        tablecells::setIfChanged(tablecells::cellAt(table, row, 2), Qt::DisplayRole,
                                 QString::fromUtf8(admin.status));
        ++row;
    }
    table->setSortingEnabled(true);
    if (resized)
        table->resizeRowsToContents();
    table->setUpdatesEnabled(true);
}

void AdminsWindow::adminListClicked(int row, int column)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
}
