/*
 * Asks the server for one of two map lists, shows the names with a preview, and sends the console
 * command that changes the map. Checking a radio button sends a numbered request through
 * request(); the names of the answer come back one at a time through addMapListItem(), whose
 * number decides whether they start a new list or join the shown one. The two numbers are shared
 * by the windows of the program run. loadState() sends the first request and has to run once the
 * window sits in its MDI frame, as saveState() writes nothing before that.
 */
#include "maplistwindow.h"

#include "bytebuf.h"
#include "chatline.h"
#include "clc_rcon.h"
#include "clc_requestmaplist.h"
#include "consolesettings.h"
#include "ivtrnetchannel.h"
#include "mapfiles.h"
#include "subwindowgeometry.h"
#include "ui_maplistwindow.h"

#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSettings>

namespace {

const char* const kGeometryName = "maplist";
const char* const kUnknownMap = ":/images/images/UnknownMap.jpg";

// The number of the last request sent and the highest number seen in an answer. resetResponses()
// sets only the second back, so request numbers keep growing across connections.
unsigned int g_requestCounter = 0;
unsigned int g_highestResponse = 0;

} // namespace

MapListWindow::MapListWindow(IVTRNetChannel* channel, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MapList>()), m_channel(channel)
{
    ui->setupUi(this);
    ui->lstMaps->setAccessibleName(tr("Maps"));
    ui->lblMapPreview->setAccessibleName(tr("Map preview"));
    connect(ui->optMapCycle, &QRadioButton::toggled, this, &MapListWindow::optMapCycleToggled);
    connect(ui->optAllMaps, &QRadioButton::toggled, this, &MapListWindow::optAllMapsToggled);
    connect(ui->lstMaps, &QListWidget::currentTextChanged, this, &MapListWindow::mapSelectionChanged);
    connect(ui->cmdChangeMap, &QPushButton::clicked, this, &MapListWindow::changeMapClicked);
    // The first request goes out from loadState(), which the main window calls once the window is placed.
}

// Saves here, in the body, because the form's widgets that saveState() reads still exist; the ui
// member is destroyed after it.
MapListWindow::~MapListWindow()
{
    saveState();
}

unsigned int MapListWindow::requestCounter()
{
    return g_requestCounter;
}

unsigned int MapListWindow::highestResponseNumber()
{
    return g_highestResponse;
}

void MapListWindow::resetResponses()
{
    g_highestResponse = 0;
}

void MapListWindow::request(uint8_t listKind)
{
    CLC_RequestMapList msg;
    msg.listKind = listKind;
    msg.requestNumber = ++g_requestCounter;
    // Its answer clears the list whatever number an earlier answer claimed; older ones still append.
    g_highestResponse = msg.requestNumber - 1;
    if (m_channel)
        m_channel->SendNetMessage(msg, false);
}

void MapListWindow::optMapCycleToggled(bool checked)
{
    // The signal also comes when the button is unchecked; without this test, switching lists would
    // ask for the one being left too.
    if (checked)
        request(0);
}

void MapListWindow::optAllMapsToggled(bool checked)
{
    if (checked)
        request(1);
}

void MapListWindow::clearMapList()
{
    ui->lstMaps->clear();
}

void MapListWindow::addMapListItem(unsigned int responseNumber, const QString& mapname)
{
    // Example: request 5 sets the highest number to 4. The first name numbered 5 is above it, so
    // the list is cleared and the number raised to 5; the following names numbered 5 are appended.
    if (responseNumber > g_highestResponse) {
        g_highestResponse = responseNumber;
        clearMapList();
        m_cutShown = false;
    }
    if (ui->lstMaps->count() >= kMaxMaps) {
        if (!m_cutShown)
            emit statusText(tr("The map list holds more than %1 names; the rest are not shown.\n").arg(kMaxMaps));
        m_cutShown = true;
        return;
    }
    // One row per name, whatever the server put in it.
    ui->lstMaps->addItem(chat::oneLine(mapname));
}

void MapListWindow::mapSelectionChanged(const QString& currentText)
{
    m_previewPath = MapFiles::locate(MapFiles::Kind::Preview, currentText);
    QPixmap preview;
    // A picture that is found but cannot be loaded counts as none: the path is emptied, so
    // previewPath() matches the built-in picture shown.
    if (m_previewPath.isEmpty() || !preview.load(m_previewPath)) {
        m_previewPath.clear();
        preview.load(QLatin1String(kUnknownMap));
    }
    ui->lblMapPreview->setPixmap(preview);
    ui->lblMapPreview->setFixedSize(preview.size());
    // A name that is not plain is shown but never put into a command.
    ui->cmdChangeMap->setEnabled(MapFiles::isUsableName(currentText));
    if (!currentText.isEmpty() && !MapFiles::isUsableName(currentText))
        emit statusText(MapFiles::rejectedNameText(currentText));
}

void MapListWindow::changeMapClicked()
{
    QListWidgetItem* item = ui->lstMaps->currentItem();
    // Tested again although the button is disabled for such names, because this is a public slot
    // and the name becomes part of a console command.
    if (!item || !MapFiles::isUsableName(item->text()))
        return;
    // Copied before the question: the message box runs its own event loop, in which an arriving
    // answer can clear the list and delete the item.
    const QString map = item->text();
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Change Map"), tr("Change the map to %1 now?").arg(map),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    CLC_Rcon msg;
    const QByteArray command = QByteArrayLiteral("changelevel ") + map.toLatin1();
    setUtf8Field(msg.command, command.constData(), command.size());
    if (!m_channel)
        return;
    // Read before sending, so the change is reported only if the channel could send at that
    // moment.
    const bool ready = m_channel->canSend();
    m_channel->SendNetMessage(msg, false);
    if (ready)
        emit actionReported(tr("Changing the map to %1").arg(map));
}

void MapListWindow::saveState()
{
    // Only a window that was placed has a frame of its own; while the frame is being destroyed it is no
    // longer known as one, so the flag decides.
    if (!m_placed || !parentWidget())
        return;
    SubWindowGeometry::save(this, QLatin1String(kGeometryName));
    QSettings s{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)};
    s.beginGroup(SubWindowGeometry::group(QLatin1String(kGeometryName)));
    s.setValue(QStringLiteral("mapCycle"), ui->optMapCycle->isChecked());
    s.setValue(QStringLiteral("allMaps"), ui->optAllMaps->isChecked());
    s.endGroup();
}

void MapListWindow::loadState()
{
    // Outside an MDI frame nothing is restored or requested, and m_placed stays false, so
    // saveState() leaves the stored values alone.
    if (!qobject_cast<QMdiSubWindow*>(parentWidget()))
        return;
    m_placed = true;
    SubWindowGeometry::load(this, QLatin1String(kGeometryName));
    QSettings s{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)};
    s.beginGroup(SubWindowGeometry::group(QLatin1String(kGeometryName)));
    const bool cycle = s.value(QStringLiteral("mapCycle"), true).toBool();
    const bool all = s.value(QStringLiteral("allMaps"), false).toBool();
    s.endGroup();
    // Checking a button that was not checked sends the request.
    ui->optMapCycle->setChecked(cycle);
    ui->optAllMaps->setChecked(all);
}
