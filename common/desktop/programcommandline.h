#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The part of the command line both programs share: -h/--help, -v/--version, and what to do when the
// command line ends the run before any window is shown. Each program adds its own options to parser().
class ProgramCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(ProgramCommandLine)

public:
    enum class Outcome
    {
        Run,
        Help,
        Version,
        Error,
    };

    // A quick look at the raw arguments, before any application object exists: they may ask for help or
    // the version. The entry function then answers them from a QCoreApplication, so they work without a
    // display; parse() has the last word.
    static bool mayAskForHelpOrVersion(int argc, char** argv);
    static bool endsAtOnce(Outcome outcome)
    {
        return outcome == Outcome::Help || outcome == Outcome::Version;
    }

    // program: the name printed by --version and in messages ("vtrpanel").
    ProgramCommandLine(const QString& program, const QString& description);

    // Without one, any argument that is not an option is an error.
    void addPositionalArgument(const QString& name, const QString& description, const QString& syntax);

    QCommandLineParser& parser() { return m_parser; }
    const QCommandLineParser& parser() const { return m_parser; }

    // arguments as QCoreApplication::arguments(), the program first. Help and version win over every
    // other option; an unknown option is an error.
    Outcome parse(const QStringList& arguments);
    // A program's own check failed after parse().
    Outcome fail(const QString& error);

    QString errorText() const { return m_error; }
    // "vtrpanel 0.0.0"
    QString versionText() const;

    // Prints what the outcome asks for (help and version on standard output, an error on standard error)
    // and returns the exit code; -1 for Run, when the program goes on.
    int report(Outcome outcome) const;

private:
    QString m_program;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QString m_error;
    bool m_takesArguments = false;
};
