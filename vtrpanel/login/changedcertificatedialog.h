#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

// Warns that a server presented another certificate than the one pinned for it. The connection has already
// been refused; replacing the pin takes ticking a confirmation first, so it is never one stray click or a
// press of Enter. Accepted means "replace".
class ChangedCertificateDialog : public QDialog
{
    Q_OBJECT

public:
    ChangedCertificateDialog(const QString& server, const QString& pinned, const QString& presented,
                             QWidget* parent = nullptr);
};
