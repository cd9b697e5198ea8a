#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

// The user's yes before the console contacts the player-page site for avatars and profiles. The first
// lookup asks once, naming the site; the answer is kept in the settings (Settings, tab Players Window), so it
// is never asked again. Without the program's settings record (some tests), the answer lasts for the run.
class PlayerAvatarConsent : public QObject
{
    Q_OBJECT

public:
    enum class Answer
    {
        Yes,
        No,
        // The question is on screen: answered() follows.
        Pending,
    };

    // dialogParent: the window the question belongs to (may be null).
    explicit PlayerAvatarConsent(QWidget* dialogParent, QObject* parent = nullptr);
    ~PlayerAvatarConsent() override;

    // The known answer, or Pending after putting the question on screen (once; later calls while it is
    // there do not ask again). Yes without asking when no site is set, since nothing would be contacted.
    Answer ask();

    // "… reads each player's profile from <host> …"
    static QString questionText(const QString& host);

signals:
    void answered(bool yes);

private:
    void keep(bool yes);

    QPointer<QWidget> m_dialogParent;
    QPointer<QMessageBox> m_question;
    Answer m_runAnswer = Answer::Pending; // only without a settings record
};
