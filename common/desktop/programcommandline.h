#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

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

    static bool endsAtOnce(Outcome outcome)
    {
        return outcome == Outcome::Help || outcome == Outcome::Version;
    }

    // program: the name printed by --version and in messages ("vtrpanel").
    ProgramCommandLine(const QString& program, const QString& description);

    // An option the program answers without any window (a listing, a lookup): when it is given, answer()
    // runs instead of the program and returns the exit code. answerEarly() calls it from a bare core
    // application, so it works over ssh without a display.
    void addWindowlessOption(const QCommandLineOption& option, std::function<int()> answer);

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
    // "vtrpanel 0.3.0"
    QString versionText() const;

    // The answer of the windowless option given, or -1 when none was (call after parse() returned Run).
    int answerWindowless() const;

    // From the core application that exists before the GUI one: the exit code when the command line is
    // answered without a window (help, version, a windowless option, an error), -1 when the program goes
    // on. An unknown option that may be one of Qt's own GUI options (-platform, -style, ...) is left to the
    // GUI application, which takes those out of the arguments first.
    int answerEarly(Outcome outcome) const;

    // Prints what the outcome asks for (help and version on standard output, an error on standard error)
    // and returns the exit code; -1 for Run, when the program goes on.
    int report(Outcome outcome) const;

private:
    QString m_program;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QString m_error;
    QStringList m_arguments; // of the last parse()
    bool m_takesArguments = false;
    struct Windowless
    {
        QStringList names;
        std::function<int()> answer;
    };
    std::vector<Windowless> m_windowless;
};
