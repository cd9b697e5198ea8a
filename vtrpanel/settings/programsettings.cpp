/*
 * Shows the preferences in a tabbed window and writes them back when the user confirms.
 * loadControls() copies the record into the controls, and apply() copies them back and stores the
 * result; until then, editing a control leaves the record untouched. OK and Apply both go through
 * apply(), which can refuse because of the unban commands, while Cancel just closes. The two file
 * dialogs only fill in the log path fields, whose text reaches the record with the next apply().
 */
#include "programsettings.h"
#include "ui_programsettings.h"

#include "consolesettings.h"
#include "globalsettings.h"
#include "keywordalert.h"
#include "subwindowgeometry.h"
#include "unbancommandseditor.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTabBar>

namespace {

// saveState() and loadState() must use the same name, or the stored geometry is not found again.
const QString kGeometryName = QStringLiteral("settings");

} // namespace

ProgramSettings::ProgramSettings(IVTRNetChannel* channel, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ProgramSettings>()), m_channel(channel),
      m_chatLogDialog(makeFileDialog()), m_adminChatLogDialog(makeFileDialog())
{
    ui->setupUi(this);
    // This tab is made in code and appended after those of the form. The widget tree owns it, and
    // m_unban is only a pointer for loadControls() and apply().
    m_unban = new UnbanCommandsEditor(this);
    m_unban->setObjectName(QStringLiteral("unbanCommands"));
    ui->tabWidget->addTab(m_unban, tr("Unban"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ProgramSettings::okPressed);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ProgramSettings::cancelPressed);
    connect(ui->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &ProgramSettings::applyPressed);
    connect(m_chatLogDialog.get(), &QFileDialog::filesSelected, this, &ProgramSettings::logFileSelected);
    connect(m_adminChatLogDialog.get(), &QFileDialog::filesSelected, this,
            &ProgramSettings::adminLogFileSelected);
    connect(ui->sliderVolume, &QSlider::valueChanged, this, &ProgramSettings::voiceVolumeChanged);
    connect(ui->cmdChatLogBrowse, &QPushButton::clicked, this, &ProgramSettings::browseForChatLog);
    connect(ui->cmdAdminChatLogBrowse, &QPushButton::clicked, this, &ProgramSettings::browseForAdminChatLog);
    connect(ui->chkFetchAvatars, &QCheckBox::toggled, this, [this] { m_avatarChoiceMade = true; });
    // After the connections, so that a stored volume other than 100 shows in the label at once.
    loadControls();
}

QSize ProgramSettings::sizeHint() const
{
    // A tab widget asks for no more than 200 pixels of tab bar; every tab title is to be seen whole.
    const QMargins margins = layout()->contentsMargins();
    // With a tab bar of 520 pixels, a frame width of 1 and margins of 9 on each side, the width is
    // at least 520 + 2 + 18 = 540. The height of 0 below leaves the normal height hint as it is.
    const int tabs = ui->tabWidget->tabBar()->sizeHint().width() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return QWidget::sizeHint().expandedTo(QSize(tabs + margins.left() + margins.right(), 0));
}

// The geometry is kept even after Cancel, since it is not one of the settings being confirmed.
ProgramSettings::~ProgramSettings()
{
    saveState();
}

// The dialog has no parent, so the caller must take ownership. This runs in the constructor's
// initializer list, before setupUi(), and therefore must not touch the form's controls.
QFileDialog* ProgramSettings::makeFileDialog()
{
    auto* dialog = new QFileDialog;
    dialog->setWindowTitle(tr("Save File"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a log file that does not exist yet.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(tr("Text file (*.txt)"));
    dialog->setViewMode(QFileDialog::Detail);
    return dialog;
}

void ProgramSettings::loadControls()
{
    // Through current(), the controls show the defaults when there is no record.
    const GlobalSettings& g = GlobalSettings::current();
    ui->chkChatTimestamps->setChecked(g.chatTimestamps);
    ui->optChatBeep->setChecked(g.chatTFC);
    // The beep wins when the record holds both sounds: with chatTFC and chatHL2 both true, only
    // the beep is checked. The three conditions exclude each other, so exactly one is true; the
    // admin chat below follows the same rule.
    ui->optChatClick->setChecked(g.chatHL2 && !g.chatTFC);
    ui->optChatNone->setChecked(!g.chatTFC && !g.chatHL2);
    ui->sliderVolume->setValue(g.voiceVolume);
    ui->chkVoiceMute->setChecked(g.muteVoice);
    ui->chkChatLog->setChecked(g.chatLog);
    ui->txtChatLogPath->setText(g.chatLogPath);
    ui->chkAdminChatTimestamps->setChecked(g.adminChatTimestamps);
    ui->chkAdminChatFlashWindow->setChecked(g.adminChatFlashWindow);
    ui->optAdminChatBeep->setChecked(g.adminChatTFC);
    ui->optAdminChatClick->setChecked(g.adminChatHL2 && !g.adminChatTFC);
    ui->optAdminChatNone->setChecked(!g.adminChatTFC && !g.adminChatHL2);
    ui->chkAdminChatLog->setChecked(g.adminChatLog);
    ui->txtAdminChatLogPath->setText(g.adminChatLogPath);
    ui->chkPlayersShowTeamColor->setChecked(g.showTeamColor);
    // The class icon wins when the record holds both.
    ui->optShowTeamIcon->setChecked(g.showTeamIcon && !g.showClassIcon);
    ui->optShowClassIcon->setChecked(g.showClassIcon);
    ui->optShowNoIcon->setChecked(!g.showTeamIcon && !g.showClassIcon);
    ui->chkPlayerTooltips->setChecked(g.showPlayerTooltips);
    ui->chkConfirmKick->setChecked(g.confirmKick);
    ui->chkFetchAvatars->setChecked(g.avatarLookups == GlobalSettings::Consent::Given);
    // Only the host is named, without scheme or port: the default address shows as
    // "steamcommunity.com".
    ui->chkFetchAvatars->setToolTip(
        tr("Players' profiles are read from %1, and the avatar pictures they name "
           "from wherever the profiles say.")
            .arg(ConsoleSettings::steamCommunityBase().host()));
    // The setChecked() above may have emitted toggled and set this flag. Clearing it afterwards
    // leaves only the user's own clicks to count as an answer.
    m_avatarChoiceMade = false;
    ui->txtAlertWords->setText(KeywordAlert::join(g.alertKeywords));
    ui->spnLineLimit->setValue(g.chatLineLimit);
    ui->spnRewindMinutes->setValue(g.rewindMinutes);
    // The unban commands are not part of GlobalSettings, so their editor reads the store directly.
    QSettings store{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)};
    m_unban->load(store);
}

// The result is not needed, as the window stays open either way; on a refusal apply() has already
// brought the Unban tab forward.
void ProgramSettings::applyPressed()
{
    apply();
}

// Returns whether the window may close. That is false only when the unban editor refuses to save;
// without a record there is nothing to write, and the answer is true.
bool ProgramSettings::apply()
{
    if (!globalSettings)
        return true;
    // Checked first: nothing is written while the user has something to correct.
    {
        // The enclosing block destroys this QSettings before g.save() opens its own on the same
        // store.
        QSettings store{QLatin1String(ConsoleSettings::kOrganization),
                        QLatin1String(ConsoleSettings::kApplication)};
        if (!m_unban->save(store)) {
            // The user may have pressed OK on another tab and would not see what needs correcting.
            ui->tabWidget->setCurrentWidget(m_unban);
            return false;
        }
    }
    // From here on nothing is refused. Each assignment is the counterpart of a line in
    // loadControls(), and readers of the record see the new value at once, even before it is
    // stored.
    GlobalSettings& g = *globalSettings;
    g.chatTimestamps = ui->chkChatTimestamps->isChecked();
    // "No sound" has no member of its own: it is stored as both flags false.
    g.chatTFC = ui->optChatBeep->isChecked();
    g.chatHL2 = ui->optChatClick->isChecked();
    g.voiceVolume = ui->sliderVolume->value();
    g.muteVoice = ui->chkVoiceMute->isChecked();
    g.chatLog = ui->chkChatLog->isChecked();
    g.chatLogPath = ui->txtChatLogPath->text();
    g.adminChatTimestamps = ui->chkAdminChatTimestamps->isChecked();
    g.adminChatFlashWindow = ui->chkAdminChatFlashWindow->isChecked();
    g.adminChatTFC = ui->optAdminChatBeep->isChecked();
    g.adminChatHL2 = ui->optAdminChatClick->isChecked();
    g.adminChatLog = ui->chkAdminChatLog->isChecked();
    g.adminChatLogPath = ui->txtAdminChatLogPath->text();
    g.showTeamColor = ui->chkPlayersShowTeamColor->isChecked();
    g.showTeamIcon = ui->optShowTeamIcon->isChecked();
    g.showClassIcon = ui->optShowClassIcon->isChecked();
    g.showPlayerTooltips = ui->chkPlayerTooltips->isChecked();
    g.confirmKick = ui->chkConfirmKick->isChecked();
    // Only a choice made here changes the answer: an untouched box answers no question (and the user may
    // have answered it meanwhile).
    if (m_avatarChoiceMade)
        g.avatarLookups = ui->chkFetchAvatars->isChecked() ? GlobalSettings::Consent::Given
                                                           : GlobalSettings::Consent::Refused;
    // parse() turns the text that join() produced, with the user's edits, back into a list.
    g.alertKeywords = KeywordAlert::parse(ui->txtAlertWords->text());
    g.chatLineLimit = ui->spnLineLimit->value();
    g.rewindMinutes = ui->spnRewindMinutes->value();
    // Written now: what the user confirmed survives a crash or a killed session.
    g.save();
    return true;
}

// After a refusal the window stays open with the user's entries intact.
void ProgramSettings::okPressed()
{
    if (apply())
        closeFrame();
}

// Settings already stored by an earlier Apply are not undone.
void ProgramSettings::cancelPressed()
{
    closeFrame();
}

void ProgramSettings::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels, as in a dialog; a control that has a use for it (a table cell being edited) takes it
    // before it gets here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelPressed();
        return;
    }
    // Other keys, and Escape with a modifier, get the default handling.
    QWidget::keyPressEvent(event);
}

// A parent is taken to be the frame around this window, and it is closed as a whole; do not place
// this widget in a parent that holds anything else.
void ProgramSettings::closeFrame()
{
    if (QWidget* frame = parentWidget())
        frame->close();
    else
        close();
}

// Also runs when loadControls() moves the slider. A slider set to the value it already has emits
// nothing, so the label then keeps its text from the form.
void ProgramSettings::voiceVolumeChanged(int volume)
{
    ui->lblVolume->setText(QString::number(volume) + QLatin1Char('%'));
}

// show() returns at once; the choice arrives later in logFileSelected(). The same dialog object
// serves each time.
void ProgramSettings::browseForChatLog()
{
    m_chatLogDialog->show();
}

void ProgramSettings::browseForAdminChatLog()
{
    m_adminChatLogDialog->show();
}

// Only the first selected file counts, and an empty result means that nothing was chosen. "chat"
// becomes "chat.txt" and "chat.log" becomes "chat.log.txt", while "chat.txt" stays as it is.
QString ProgramSettings::chosenLogFile(const QStringList& selected)
{
    if (selected.isEmpty() || selected.first().isEmpty())
        return QString();
    QString file = selected.first();
    if (!file.endsWith(QLatin1String(".txt")))
        file += QLatin1String(".txt");
    return file;
}

void ProgramSettings::logFileSelected(const QStringList& selected)
{
    // An empty choice leaves the path in the field unchanged.
    const QString file = chosenLogFile(selected);
    if (!file.isEmpty())
        ui->txtChatLogPath->setText(file);
}

// A slot of its own for the second dialog, because the signal carries the file names but not which
// log they are for.
void ProgramSettings::adminLogFileSelected(const QStringList& selected)
{
    const QString file = chosenLogFile(selected);
    if (!file.isEmpty())
        ui->txtAdminChatLogPath->setText(file);
}

void ProgramSettings::saveState()
{
    SubWindowGeometry::save(this, kGeometryName);
}

// The constructor does not restore the geometry; it takes a separate call to this method.
void ProgramSettings::loadState()
{
    SubWindowGeometry::load(this, kGeometryName);
}
