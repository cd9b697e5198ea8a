#pragma once

#include "programcommandline.h"
#include "startrequest.h"

#include <QCoreApplication>
#include <QStringList>

// The console's command line:
//   vtrpanel [--server NAME | vtrpanel://host[:port]]   and   --help, --version, --data-files
// and the player store's windowless lookups: --find-player TEXT [--json], --player STEAMID [--json],
// --export-history FILE, --import-history FILE, --set-store-password.
class ConsoleCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(ConsoleCommandLine)

public:
    ConsoleCommandLine();

    ProgramCommandLine::Outcome parse(const QStringList& arguments);
    const StartRequest& request() const { return m_request; }
    // --data-files: print where the pictures and sounds are found, and end.
    bool listsDataFiles() const;
    QString errorText() const { return m_common.errorText(); }
    int report(ProgramCommandLine::Outcome outcome) const { return m_common.report(outcome); }
    // Before the GUI application exists: see ProgramCommandLine::answerEarly().
    int answerEarly(ProgramCommandLine::Outcome outcome) const { return m_common.answerEarly(outcome); }

    // The entry function's one call: parses, and when the command line ends the run (help, version,
    // --data-files, an error) prints what it asks for and stores the exit code. Returns whether the program
    // goes on.
    bool process(const QStringList& arguments, int* exitCode);

private:
    ProgramCommandLine::Outcome readLink(const QString& argument);
    static int printDataFiles();
    // The windowless answers read the values of this object's parser: it is made in place (never copied)
    // by both entry paths.
    void addStoreOptions();

    ProgramCommandLine m_common;
    QCommandLineOption m_server;
    QCommandLineOption m_dataFiles;
    QCommandLineOption m_replay;
    QCommandLineOption m_record;
    QCommandLineOption m_select;
    QCommandLineOption m_newInstance;
    QCommandLineOption m_findPlayer;
    QCommandLineOption m_player;
    QCommandLineOption m_json;
    QCommandLineOption m_exportHistory;
    QCommandLineOption m_importHistory;
    QCommandLineOption m_storePassword;
    StartRequest m_request;
};
