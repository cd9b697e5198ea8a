#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class IVTRNetChannel;
class QFileDialog;
class UnbanCommandsEditor;

namespace Ui {
class ProgramSettings;
}

// The "Settings" sub-window: every preference of globalSettings in three tabs (chat, admin chat, players
// window), a fourth for the chat alert words and the scrollback of the log views, and a fifth for the
// unban commands of each game. OK and Apply copy the
// controls into the record and write it to the settings store at once, so a crash loses nothing the user
// confirmed; Cancel drops the edits.
class ProgramSettings : public QWidget
{
    Q_OBJECT

public:
    // The channel is kept but not used.
    explicit ProgramSettings(IVTRNetChannel* channel, QWidget* parent = nullptr);
    ~ProgramSettings() override;

    // Room for every tab's title.
    QSize sizeHint() const override;

public slots:
    void saveState();
    void loadState();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void okPressed();
    void cancelPressed();
    void applyPressed();
    void voiceVolumeChanged(int volume);
    void browseForChatLog();
    void browseForAdminChatLog();
    void logFileSelected(const QStringList& selected);
    void adminLogFileSelected(const QStringList& selected);

private:
    friend class TestProgramSettings;

    void loadControls();
    // False (nothing written) when a control holds something that cannot be used; it is shown then.
    bool apply();
    static QFileDialog* makeFileDialog();
    // The first chosen file, with ".txt" added unless it ends so exactly; empty when there is none.
    static QString chosenLogFile(const QStringList& selected);
    void closeFrame();

    std::unique_ptr<Ui::ProgramSettings> ui;
    IVTRNetChannel* m_channel; // not owned, not used
    std::unique_ptr<QFileDialog> m_chatLogDialog;
    std::unique_ptr<QFileDialog> m_adminChatLogDialog;
    UnbanCommandsEditor* m_unban; // child, a tab of its own
    bool m_avatarChoiceMade = false; // the user toggled "Fetch avatars and profiles"
};
