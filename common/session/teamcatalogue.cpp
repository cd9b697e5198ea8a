/*
 * Turns team and class numbers into names, icon colour words and colours by a range-checked lookup
 * in one of two constant tables. forGameDir() picks the table and hands out a reference to a
 * function-local static, so a caller may keep it while the program runs. Each text sits in the
 * table once, marked for translation: the plain getters return it as it stands, and the display
 * getters put it through the translator at each call.
 */
#include "teamcatalogue.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// Guards the raw array index: -1 and 6 fail, 0 to 5 pass. The bound is the size of the array, not
// namedTeams, so the filler teams 4 and 5 can be looked up too.
bool validTeam(int team)
{
    return team >= 0 && team < TeamCatalogue::kTeamCount;
}

bool validClass(int classId)
{
    return classId >= 0 && classId < TeamCatalogue::kClassCount;
}

// Not namespace-scope QColor objects: those would be initialised at an unknown time relative to a
// global caller (see below).
QColor grey()
{
    return QColor(205, 205, 205);
}

QColor blue()
{
    return QColor(154, 205, 255);
}

QColor red()
{
    return QColor(255, 61, 61);
}

} // namespace

QString TeamCatalogue::teamName(int team) const
{
    return validTeam(team) ? QString::fromLatin1(teams[team].name) : QString();
}

QString TeamCatalogue::teamIconColor(int team) const
{
    return validTeam(team) ? QString::fromLatin1(teams[team].iconColor) : QString();
}

// QColor() is an invalid colour, so a caller can tell a bad team number by isValid() instead of
// getting one of the real colours.
QColor TeamCatalogue::teamColor(int team) const
{
    return validTeam(team) ? teams[team].color : QColor();
}

QString TeamCatalogue::className(int classId) const
{
    return validClass(classId) ? QString::fromLatin1(classes[classId]) : QString();
}

// Translated at the call, so a translator installed later takes effect the next time. The context
// must be the one in the QT_TRANSLATE_NOOP marks of the tables; with another, the lookup finds
// nothing and the source text comes back.
QString TeamCatalogue::displayTeamName(int team) const
{
    return validTeam(team) ? QCoreApplication::translate("TeamCatalogue", teams[team].name) : QString();
}

QString TeamCatalogue::displayClassName(int classId) const
{
    return validClass(classId) ? QCoreApplication::translate("TeamCatalogue", classes[classId]) : QString();
}

// Function-local statics: the session state is a global object and may look these up before
// main() runs, so they must not depend on the order of static initialisation.
const TeamCatalogue& TeamCatalogue::defaultSet()
{
    // The position of a row is its team or class number, so rows must not be reordered. A row too
    // many fails to compile, but one too few compiles and leaves a null name at the end. The
    // closing 4 is namedTeams: 0 to 3 are the game's teams, 4 and 5 are filler.
    static const TeamCatalogue set{
        {
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Unassigned"), "nocolor", grey()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Spectator"), "nocolor", grey()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Blue"), "blue", blue()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Red"), "red", red()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown3"), "nocolor", grey()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown4"), "nocolor", grey()},
        },
        {
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown0"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown1"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown2"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown3"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown4"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown5"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown6"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown7"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown8"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown9"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown10"),
        },
        4,
    };
    return set;
}

// Teams 4 and 5 and class 0 share the text "Unknown", so a name from this set cannot always be
// turned back into its number.
const TeamCatalogue& TeamCatalogue::teamFortress2()
{
    // Team 2 is red and team 3 blue here, the other way round from the default set.
    static const TeamCatalogue set{
        {
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Unassigned"), "nocolor", grey()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Spectator"), "nocolor", grey()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Red"), "red", red()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Blue"), "blue", blue()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown"), "nocolor", grey()},
            {QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown"), "nocolor", grey()},
        },
        {
            QT_TRANSLATE_NOOP("TeamCatalogue", "Unknown"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Scout"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Sniper"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Soldier"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Demoman"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Medic"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Heavy"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Pyro"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Spy"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Engineer"),
            QT_TRANSLATE_NOOP("TeamCatalogue", "Civilian"),
        },
        4,
    };
    return set;
}

// The comparison is exact and case-sensitive: "TF" gets the default set.
const TeamCatalogue& TeamCatalogue::forGameDir(const QString& gameDir)
{
    return gameDir == QLatin1String("tf") ? teamFortress2() : defaultSet();
}

// A null pointer gets the default set; it has to be tested before strcmp(), which must not be
// given one.
const TeamCatalogue& TeamCatalogue::forGameDir(const char* gameDir)
{
    return gameDir && std::strcmp(gameDir, "tf") == 0 ? teamFortress2() : defaultSet();
}
