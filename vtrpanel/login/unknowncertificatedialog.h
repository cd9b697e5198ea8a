#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

// Asks whether to trust a server whose certificate neither verifies nor is pinned yet. Trusting pins the
// certificate, so the question comes once per server; Cancel (the default) refuses the connection.
class UnknownCertificateDialog : public QDialog
{
    Q_OBJECT

public:
    // `server` is "host:port"; `fingerprint` the pinned form ("sha256:" + hex); `reasons` why the normal
    // check failed.
    UnknownCertificateDialog(const QString& server, const QString& fingerprint, const QStringList& reasons,
                             QWidget* parent = nullptr);
};
