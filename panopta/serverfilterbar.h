#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class SavedServerList;
class Server;

// Above the server table: a group to show (all, one group, or the servers without one) and a text that a
// row must contain somewhere (name, address, group, host name, game or map). Also says how many servers of
// each group are up, for the status bar.
class ServerFilterBar : public QWidget
{
    Q_OBJECT

public:
    // Both lists are the window's; only read, and they outlive the bar.
    ServerFilterBar(const SavedServerList& savedServers, const QList<Server*>& servers,
                    QWidget* parent = nullptr);

    // Whether the server at this position of the saved list is shown.
    bool accepts(int index) const;
    // The group choices follow the saved list; the current choice stays when it still exists.
    void updateGroups();
    // "EU 3/4 up · US 2/2 up · No group 1/3 up"; with no group anywhere, "3 of 9 servers up".
    QString countsText() const;

    QComboBox* groupBox() const { return m_group; }
    QLineEdit* textField() const { return m_text; }

signals:
    void filterChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SavedServerList& m_savedServers;
    const QList<Server*>& m_servers;
    QComboBox* m_group;
    QLineEdit* m_text;
};
