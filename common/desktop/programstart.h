#pragma once

#include "apptranslations.h"
#include "programcommandline.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What both entry functions do before their windows: name the program (the settings store follows the
// names), and answer --help and --version.
struct ProgramIdentity
{
    QString applicationName; // "Zodizi Rovav", "Panopta"
    QStringList catalogues;  // the translations it loads, e.g. {"common", "vtrpanel"}
};

// Organization "Vantor", its domain, the application name and the version of the build (vtrversion.h).
void identifyProgram(const ProgramIdentity& identity);

// Help, version, errors and the windowless options need no display: a bare core application (named and
// translated like the program) answers them before the GUI application exists, so they work over ssh.
// Returns the exit code, or -1 when the program goes on. makeCommandLine() returns the program's command
// line (ConsoleCommandLine, ProgramCommandLine, anything with parse() and answerEarly()), made once the
// translations are in place.
template <typename Make>
int answerWithoutDisplay(int argc, char* argv[], const ProgramIdentity& identity, Make makeCommandLine)
{
    if (argc < 2)
        return -1;
    QCoreApplication early(argc, argv);
    identifyProgram(identity);
    const AppTranslations translations(identity.catalogues);
    auto commandLine = makeCommandLine();
    return commandLine.answerEarly(commandLine.parse(QCoreApplication::arguments()));
}
