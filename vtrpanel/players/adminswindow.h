#pragma once

#include <QWidget>

#include <memory>

class IVTRNetChannel;
class QTableWidget;
class SessionState;

namespace Ui {
class AdminsWindow;
}

// The "Admins" sub-window: the admins logged in to the server's administration plugin, with slot number,
// name and status. Read-only; made on demand by the main window and destroyed when closed.
class AdminsWindow : public QWidget
{
    Q_OBJECT

public:
    // Neither is owned; the channel is never used.
    AdminsWindow(IVTRNetChannel* channel, SessionState& session, QWidget* parent = nullptr);
    ~AdminsWindow() override;

    QTableWidget* table() const;
    // The size the window opens with in its MDI frame.
    QSize sizeHint() const override { return QSize(350, 152); }

public slots:
    void saveState();
    void loadState();
    void updateAdminList();

private slots:
    void adminListClicked(int row, int column);

private:
    std::unique_ptr<Ui::AdminsWindow> ui;
    IVTRNetChannel* m_channel; // not owned
    SessionState& m_session;
};
