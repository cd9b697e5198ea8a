#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class IVTRNetChannel;
namespace Ui {
class MapList;
}

// The console's "Maps" window: the server's map cycle or all its maps, a preview of the selected one, and
// Change Map, which after a confirmation asks the server's console to change the level.
class MapListWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MapListWindow(IVTRNetChannel* channel, QWidget* parent = nullptr);
    ~MapListWindow() override;

    // More names than any server has maps; the rest of a longer answer is left out.
    static constexpr int kMaxMaps = 20000;

    // Shared by every map list window of the program run, so a new window's request is never taken for
    // an old one's answer.
    static unsigned int requestCounter();
    static unsigned int highestResponseNumber();
    // A new connection: answer numbers start again (a server's number, however high, is forgotten).
    static void resetResponses();
    // Where the shown preview came from (empty: the built-in picture).
    QString previewPath() const { return m_previewPath; }

signals:
    // A line for the status log (a map name that could not be used).
    void statusText(const QString& text);
    // What the window asked of the server ("Changing the map to cp_badlands"), for the status bar too.
    void actionReported(const QString& text);

public slots:
    void saveState();
    void loadState();
    void optMapCycleToggled(bool checked);
    void optAllMapsToggled(bool checked);
    void mapSelectionChanged(const QString& currentText);
    void clearMapList();
    void addMapListItem(unsigned int responseNumber, const QString& mapname);
    void changeMapClicked();

private:
    void request(uint8_t listKind);

    bool m_placed = false; // in an MDI frame (loadState ran there)
    bool m_cutShown = false; // the status line about a cut list, once per answer
    std::unique_ptr<Ui::MapList> ui;
    IVTRNetChannel* m_channel; // not owned
    QString m_previewPath;
};
