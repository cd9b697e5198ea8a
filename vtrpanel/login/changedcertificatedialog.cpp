/*
 * Lays out a modal warning that sets the remembered fingerprint above the presented one and offers
 * two ways out, replacing or refusing. The constructor does all the work: a check box unlocks the
 * replace button, and the button box feeds the dialog's own accept and reject slots. No pin is
 * touched here; LoginWindow::certificateChanged runs the dialog with exec() and calls replacePin
 * only on Accepted.
 */
#include "changedcertificatedialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Read-only rather than disabled, so the fingerprint can still be selected and copied for
// comparison. The parent owns the field.
QLineEdit* fingerprintField(const QString& fingerprint, const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(fingerprint, parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(true);
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Measured after setFont, because the width depends on the fixed font; a minimum of the full
    // text width keeps the fingerprint from being cut off.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(fingerprint) + 16);
    return field;
}

} // namespace

ChangedCertificateDialog::ChangedCertificateDialog(const QString& server, const QString& pinned,
                                                   const QString& presented, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ChangedCertificateDialog"));
    setWindowTitle(tr("Certificate changed"));
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    auto* text =
        new QLabel(tr("The server %1 presented a different certificate from the one remembered for it. "
                      "The connection was refused.\n\nSomeone may be intercepting the connection. "
                      "Replace the remembered certificate only if the server's administrator has "
                      "confirmed that the server's certificate was changed and the new fingerprint "
                      "matches.")
                       .arg(server),
                   this);
    text->setObjectName(QStringLiteral("lblWarning"));
    // The server name is part of this text; automatic detection could take markup in it for rich
    // text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    top->addWidget(text, 1);
    layout->addLayout(top);

    auto* prints = new QFormLayout;
    prints->addRow(tr("Remembered:"), fingerprintField(pinned, "txtPinned", this));
    prints->addRow(tr("Presented:"), fingerprintField(presented, "txtPresented", this));
    layout->addLayout(prints);

    auto* confirm =
        new QCheckBox(tr("I have checked the new fingerprint with the server's administrator"), this);
    confirm->setObjectName(QStringLiteral("chkConfirm"));
    layout->addWidget(confirm);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* replace =
        buttons->addButton(tr("Replace remembered certificate"), QDialogButtonBox::AcceptRole);
    replace->setObjectName(QStringLiteral("cmdReplace"));
    // Buttons in a dialog are auto-default, so with the focus here Enter would press this one;
    // without that, Enter goes to Refuse.
    replace->setAutoDefault(false);
    replace->setEnabled(false);
    QPushButton* refuse = buttons->addButton(tr("Refuse"), QDialogButtonBox::RejectRole);
    refuse->setObjectName(QStringLiteral("cmdRefuse"));
    refuse->setDefault(true);
    refuse->setFocus();
    // toggled carries the new state, so clearing the tick locks the button again.
    connect(confirm, &QCheckBox::toggled, replace, &QPushButton::setEnabled);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
