/*
 * Edits the saved servers in a dialog that shows one entry at a time and works on the caller's
 * list in place. The form belongs to the entry behind m_current; a new selection reaches
 * indexChanged, which first writes the form back and then fills it from the new entry. Code that
 * rebuilds the combo box sets m_suppressIndexChange meanwhile and calls indexChanged itself
 * afterwards. OK runs accept, whose checks decide whether okClicked gets to save the list; Cancel
 * ends in cancelClicked, which reloads it.
 */
#include "servereditor.h"
#include "ui_servereditor.h"

#include "keyringunlockaction.h"
#include "serverconnection.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr qint32 kDefaultPort = 2375;
const QString kDefaultPortText = QString::number(kDefaultPort);
} // namespace

ServerEditor::ServerEditor(SavedServerList* list) : QDialog(nullptr), ui(new Ui::ServerEditor), m_list(list)
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);

    connect(ui->cmbServers, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ServerEditor::indexChanged);
    connect(ui->cmdNew, &QPushButton::clicked, this, &ServerEditor::newClicked);
    connect(ui->cmdCopy, &QPushButton::clicked, this, &ServerEditor::copyClicked);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &ServerEditor::deleteClicked);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, &ServerEditor::okClicked);
    connect(this, &QDialog::rejected, this, &ServerEditor::cancelClicked);

    // With no current entry, the first indexChanged has nothing to write back, so the empty form
    // cannot overwrite an entry. Filling the box emits index changes of its own, hence the
    // suppression; the explicit call then shows the selected entry.
    m_current = -1;
    m_selectedAtOpen = m_list->selected;
    m_suppressIndexChange = true;
    populateServerListBox();
    ui->cmbServers->setCurrentIndex(m_list->selected);
    m_suppressIndexChange = false;
    indexChanged(m_list->selected);
}

ServerEditor::~ServerEditor() = default;

void ServerEditor::offerTypedServer(const SavedServer& typed)
{
    const auto saved = [&typed](const SavedServer& e) {
        return e.ip == typed.ip && e.effectivePort() == typed.effectivePort() && e.username == typed.username;
    };
    if (typed.ip.trimmed().isEmpty() || std::any_of(m_list->entries.cbegin(), m_list->entries.cend(), saved))
        return;
    m_typed = typed;
}

// Each combo item carries its entry's index as item data, put there by populateServerListBox.
// Gives -1 for no selection or an index outside the list, so any other result can be used on
// m_list->entries directly.
int ServerEditor::entryIndexOf(int comboIndex) const
{
    if (comboIndex < 0 || comboIndex >= ui->cmbServers->count())
        return -1;
    bool ok = false;
    const int i = ui->cmbServers->itemData(comboIndex).toInt(&ok);
    return ok && i >= 0 && i < m_list->entries.size() ? i : -1;
}

void ServerEditor::populateServerListBox()
{
    ui->cmbServers->clear();
    for (int i = 0; i < m_list->entries.size(); ++i)
        ui->cmbServers->addItem(m_list->entries.at(i).name, i);
}

void ServerEditor::saveSelectedData()
{
    const int i = entryIndexOf(m_current);
    if (i < 0)
        return;
    SavedServer& entry = m_list->entries[i];
    entry.ip = ui->txtIP->text();
    entry.password = ui->txtPass->text();
    const QString portText = ui->txtPort->text();
    // An unset port is shown as the default; leaving it there keeps it unset.
    if (!(entry.port == 0 && portText == kDefaultPortText)) {
        // An empty field or text that is no number makes the port unset (0). For an entry with
        // port 0, a field still reading "2375" never gets here, while "2376" is stored as 2376.
        bool ok = false;
        const int port = portText.toInt(&ok, 10);
        entry.port = ok ? port : 0;
    }
    entry.username = ui->txtUser->text();
    entry.group = ui->txtGroup->text().trimmed();
}

void ServerEditor::indexChanged(int index)
{
    if (m_suppressIndexChange)
        return;
    // Has to run while m_current still names the previous selection, or the edits would land on
    // the wrong entry.
    saveSelectedData();
    // A stale selection (say, beyond the list) shows nothing rather than
    // letting later edits land on some other entry.
    const int i = entryIndexOf(index);
    if (i < 0)
        index = -1;
    if (i >= 0) {
        const SavedServer& entry = m_list->entries.at(i);
        ui->txtIP->setText(entry.ip);
        ui->txtPass->setText(entry.password);
        ui->txtPort->setText(entry.port == 0 ? kDefaultPortText : QString::number(entry.port));
        ui->txtUser->setText(entry.username);
        ui->txtGroup->setText(entry.group);
    } else {
        ui->txtIP->clear();
        ui->txtPass->clear();
        ui->txtUser->clear();
        ui->txtGroup->clear();
        ui->txtPort->setText(kDefaultPortText);
    }
    m_current = index;
}

void ServerEditor::appendAndShow(const SavedServer& entry)
{
    // Appending leaves the other entries' indexes as they were, so m_current still names the entry
    // the form belongs to while the box is rebuilt.
    m_list->entries.append(entry);
    const int last = m_list->entries.size() - 1;
    m_suppressIndexChange = true;
    populateServerListBox();
    ui->cmbServers->setCurrentIndex(last);
    m_suppressIndexChange = false;
    // Saves the form into the entry shown so far, then shows the new one.
    indexChanged(last);
}

void ServerEditor::newClicked()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Enter server name"), tr("Server name:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    // The offered server is used up by the first New that is confirmed; cancelling the name prompt
    // keeps it for the next one.
    SavedServer entry = m_typed;
    m_typed = SavedServer();
    entry.name = name;
    appendAndShow(entry);
}

void ServerEditor::copyClicked()
{
    const int source = entryIndexOf(m_current);
    if (source < 0)
        return;
    saveSelectedData(); // the copy carries the edits not yet switched away from
    SavedServer copy = m_list->entries.at(source);
    copy.name = tr("Copy of %1").arg(copy.name);
    appendAndShow(copy);
}

// Selects the entry that follows the deleted one, or the new last one. Of three entries, deleting
// position 1 selects 1 again; deleting position 2 leaves two, so 1 is selected. Deleting the only
// entry gives -1, and indexChanged clears the form.
void ServerEditor::deleteClicked()
{
    const int position = ui->cmbServers->currentIndex();
    const int i = entryIndexOf(position);
    if (i < 0)
        return;
    // The following entry moves to the deleted index; with m_current unchanged, indexChanged would
    // write the deleted entry's form into it.
    m_current = -1; // the form belongs to the entry going away
    m_suppressIndexChange = true;
    m_list->removeAt(i);
    populateServerListBox();
    const int count = ui->cmbServers->count();
    const int next = position < count ? position : count - 1;
    ui->cmbServers->setCurrentIndex(next);
    m_suppressIndexChange = false;
    indexChanged(next);
}

// Checks the whole list, not just the shown entry, and stops at the first one that fails, leaving
// the dialog open. The form is written back first so that its latest edits are checked too.
void ServerEditor::accept()
{
    saveSelectedData();
    for (int i = 0; i < m_list->entries.size(); ++i) {
        const SavedServer& entry = m_list->entries.at(i);
        // Without an address a server can only ever fail ("Host not found"), far from where it was made.
        if (entry.ip.trimmed().isEmpty()) {
            ui->cmbServers->setCurrentIndex(ui->cmbServers->findData(i));
            QMessageBox::warning(this, tr("Not saved"),
                                 tr("\"%1\" has no address. Enter the address of the server, or delete "
                                    "the entry, before saving.")
                                     .arg(entry.name));
            ui->txtIP->setFocus();
            return;
        }
        if (ServerConnection::fitsLoginText(entry.username) &&
            ServerConnection::fitsLoginText(entry.password))
            continue;
        ui->cmbServers->setCurrentIndex(ui->cmbServers->findData(i));
        QMessageBox::warning(
            this, tr("Not saved"),
            tr("The user name or password of \"%1\" holds characters the login cannot carry: "
               "only Latin-1 characters (those of Western European languages) can be sent. "
               "Change them before saving.")
                .arg(entry.name));
        return;
    }
    QDialog::accept();
}

void ServerEditor::okClicked()
{
    saveSelectedData();
    const int i = entryIndexOf(ui->cmbServers->currentIndex());
    // With nothing selected, as after the last entry was deleted, 0 is stored rather than -1.
    m_list->selected = i < 0 ? 0 : i;
    m_list->save();
    // Only one message appears. Passwords waiting for a locked keyring can still be saved, so that
    // case is asked about first.
    if (m_list->hasPasswordsAwaitingKeyring())
        offerKeyringUnlock();
    else if (m_list->takeUnsavedPasswordNotice()) {
        QMessageBox::warning(
            this, tr("Passwords not saved"),
            tr("Passwords can't be saved on this computer: no secure password store is "
               "available. The passwords you entered are used until the program ends and are "
               "never written to the settings file."));
    }
    emit editorClosing(1);
}

void ServerEditor::offerKeyringUnlock()
{
    // Outlives this dialog, which closes now, for as long as the keyring's prompt is up.
    auto* unlock = new KeyringUnlockAction(this, QCoreApplication::instance());
    QMessageBox box(QMessageBox::Information, tr("Password not saved yet"),
                    tr("The keyring is locked, so the password cannot be saved yet. It is used for this "
                       "session, and saved as soon as the keyring is unlocked. If the program is closed "
                       "before that, the password is lost: it is never written to the settings file."),
                    QMessageBox::NoButton, this);
    QPushButton* unlockButton = box.addButton(unlock->iconText(), QMessageBox::AcceptRole);
    unlockButton->setObjectName(QStringLiteral("cmdUnlockKeyring"));
    unlockButton->setToolTip(unlock->toolTip());
    QPushButton* later = box.addButton(tr("&Later"), QMessageBox::RejectRole);
    box.setDefaultButton(unlockButton);
    box.setEscapeButton(later);
    box.exec();
    // Escape and closing the box count as Later. Once triggered, the action is deleted through its
    // own signals instead.
    if (box.clickedButton() != unlockButton) {
        delete unlock;
        return;
    }
    // The lambda takes the list pointer by value, not through this, because the signal can come
    // after the dialog is gone.
    SavedServerList* list = m_list;
    // The programs write waiting passwords when the keyring says it changed; this is for a keyring that
    // says nothing. The list is the program's and outlives any prompt.
    connect(unlock, &KeyringUnlockAction::unlocked, unlock, [unlock, list] {
        list->storeAwaitingPasswords();
        unlock->deleteLater();
    });
    connect(unlock, &KeyringUnlockAction::notUnlocked, unlock, &QObject::deleteLater);
    unlock->trigger();
}

void ServerEditor::cancelClicked()
{
    // Edits, additions and deletions were made in the list itself, so only a reload undoes them.
    m_list->load();
    m_list->selected = m_selectedAtOpen;
    emit editorClosing(0);
}
