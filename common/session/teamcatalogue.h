#pragma once

#include <QColor>
#include <QString>

// The vocabulary of one game: team names, the colour word of each team's icon resource, team
// colours, and class names. Two fixed sets exist; the session points at one of them.
struct TeamCatalogue
{
    static constexpr int kTeamCount = 6;
    static constexpr int kClassCount = 11;

    struct Team
    {
        const char* name;
        const char* iconColor; // the team icon is ":/teams/images/guy2_" + iconColor + ".gif"
        QColor color;
    };

    Team teams[kTeamCount];
    const char* classes[kClassCount];
    // Teams 0..namedTeams-1 are the game's; the others are room the protocol has, named only as unknown.
    int namedTeams;

    // Outside 0..5 (teams) or 0..10 (classes) these give the empty text or an invalid colour, so
    // numbers straight from the network can be passed in.
    QString teamName(int team) const;
    QString teamIconColor(int team) const;
    QColor teamColor(int team) const;
    QString className(int classId) const;

    // The names as the user reads them (translation context "TeamCatalogue"). teamName() keeps
    // the catalogue text, which is what comparisons such as the spectator check rely on.
    QString displayTeamName(int team) const;
    QString displayClassName(int classId) const;

    static const TeamCatalogue& defaultSet();
    static const TeamCatalogue& teamFortress2();
    // Team Fortress 2 for a game directory of exactly "tf"; anything else, "tfc" included, gets
    // the default set.
    static const TeamCatalogue& forGameDir(const QString& gameDir);
    static const TeamCatalogue& forGameDir(const char* gameDir);
};
