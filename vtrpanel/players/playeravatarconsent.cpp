/*
 * Finds out whether avatars may be fetched, from the stored setting, the answer of this run or a
 * question on screen. The question does not block: ask returns Pending, and the click later
 * reaches keep, which stores the answer and then signals it.
 */
#include "playeravatarconsent.h"

#include "consolesettings.h"
#include "globalsettings.h"

#include <QMessageBox>
#include <QPushButton>

PlayerAvatarConsent::PlayerAvatarConsent(QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_dialogParent(dialogParent)
{
}

PlayerAvatarConsent::~PlayerAvatarConsent()
{
    // The box may have closed itself or gone with its window; the QPointer is then null, and
    // deleting null does nothing.
    delete m_question.data();
}

QString PlayerAvatarConsent::questionText(const QString& host)
{
    return tr("To show players' avatars, the console reads each player's profile from %1 and then the "
              "picture the profile names. The site learns your computer's address and which players you "
              "look at.\n\nFetch avatars and profiles from %1? You can change this later in Settings, tab "
              "Players Window.")
        .arg(host);
}

PlayerAvatarConsent::Answer PlayerAvatarConsent::ask()
{
    const GlobalSettings::Consent stored =
        globalSettings ? globalSettings->avatarLookups : GlobalSettings::Consent::NotAsked;
    if (stored == GlobalSettings::Consent::Given)
        return Answer::Yes;
    if (stored == GlobalSettings::Consent::Refused)
        return Answer::No;
    if (!globalSettings && m_runAnswer != Answer::Pending)
        return m_runAnswer;
    // This Yes is not stored, so the question still comes up if a site is set later.
    const QUrl site = ConsoleSettings::steamCommunityBase();
    if (!site.isValid() || site.host().isEmpty())
        return Answer::Yes;
    // The box deletes itself on closing, which clears the QPointer, so it is set only while a
    // question exists.
    if (m_question)
        return Answer::Pending;

    // Not modal to the pointer's path: the question comes up beside the window, and the tooltip that asked
    // waits for the answer without a nested event loop.
    m_question = new QMessageBox(QMessageBox::Question, tr("Fetch avatars?"), questionText(site.host()),
                                 QMessageBox::Yes | QMessageBox::No, m_dialogParent);
    m_question->setObjectName(QStringLiteral("avatarConsentQuestion"));
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing is sent unless the user says so: Enter keeps the console to itself.
    m_question->setDefaultButton(QMessageBox::No);
    // Any result but Yes, including Escape, is kept as a refusal.
    connect(m_question, &QMessageBox::finished, this,
            [this](int result) { keep(result == QMessageBox::Yes); });
    m_question->open();
    return Answer::Pending;
}

void PlayerAvatarConsent::keep(bool yes)
{
    if (globalSettings) {
        globalSettings->avatarLookups =
            yes ? GlobalSettings::Consent::Given : GlobalSettings::Consent::Refused;
        globalSettings->save();
    } else {
        m_runAnswer = yes ? Answer::Yes : Answer::No;
    }
    // Signalled after storing, so a listener that calls ask gets the new answer.
    emit answered(yes);
}
