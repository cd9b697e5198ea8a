/*
 * Builds the modal question about a server's unverified certificate, entirely in the constructor.
 * The text runs from the server's name through two optional notes to the fingerprint and the
 * buttons. The answer leaves only as the dialog's accepted or rejected result; nothing here stores
 * the certificate, so remembering it is up to the caller.
 */
#include "unknowncertificatedialog.h"

#include "knownhosts.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

UnknownCertificateDialog::UnknownCertificateDialog(const QString& server, const QString& fingerprint,
                                                   const QStringList& reasons, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UnknownCertificateDialog"));
    setWindowTitle(tr("Unknown certificate"));
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        tr("The server %1 presented a certificate that this computer cannot verify.").arg(server), this);
    intro->setObjectName(QStringLiteral("lblServer"));
    // QLabel guesses the format by default, so a text that looks like HTML would be rendered as
    // such instead of shown as it is.
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // The monitor pins a certificate it sees first without asking anyone; this is where a person looks at it.
    if (KnownHosts().isUnconfirmedKey(server, fingerprint)) {
        auto* first =
            new QLabel(tr("Vantor Panopta, the monitor, saw this certificate first and remembered it "
                          "without anyone checking it. Trust it here only if the fingerprint is "
                          "the one your server shows; after that both programs rely on it."),
                       this);
        first->setObjectName(QStringLiteral("lblSeenFirstByMonitor"));
        first->setWordWrap(true);
        layout->addWidget(first);
    }

    if (!reasons.isEmpty()) {
        auto* why = new QLabel(reasons.join(QLatin1Char('\n')), this);
        why->setObjectName(QStringLiteral("lblReasons"));
        why->setTextFormat(Qt::PlainText);
        why->setWordWrap(true);
        layout->addWidget(why);
    }

    layout->addWidget(new QLabel(tr("SHA-256 fingerprint:"), this));
    // A line edit so the fingerprint can be selected and compared with the one the server's owner gives.
    auto* print = new QLineEdit(fingerprint, this);
    print->setObjectName(QStringLiteral("txtFingerprint"));
    print->setReadOnly(true);
    print->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Measured after setFont(), since the width depends on the fixed font; the 16 extra pixels
    // leave room for the frame and margins.
    print->setMinimumWidth(print->fontMetrics().horizontalAdvance(fingerprint) + 16);
    layout->addWidget(print);

    auto* advice = new QLabel(tr("Trust it only if this fingerprint is the one your server shows. It is then "
                                 "remembered for this server, and a different certificate will be refused."),
                              this);
    advice->setWordWrap(true);
    layout->addWidget(advice);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* trust = buttons->addButton(tr("Trust and remember"), QDialogButtonBox::AcceptRole);
    trust->setObjectName(QStringLiteral("cmdTrust"));
    // Push buttons in a dialog are auto-default, so Enter would press this one while it has the
    // focus. With that off, Enter goes to the default button, Cancel.
    trust->setAutoDefault(false);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without an explicit default the button box picks its first accept-role button when shown,
    // which would be the trusting one.
    cancel->setDefault(true);
    cancel->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Cancel has the reject role, so it ends the dialog with the same result as Escape.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
