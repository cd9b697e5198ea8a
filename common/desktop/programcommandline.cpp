/*
 * Sorts a command line into run, help, version or error, and turns that outcome into output and an
 * exit code. Options are registered first, then parse() judges the arguments and stores them with
 * any error text; answerEarly() and report() work from that stored state, so they come after it.
 * An exit code of -1 means the program goes on.
 */
#include "programcommandline.h"

#include <QCoreApplication>

#include <cstdio>

ProgramCommandLine::ProgramCommandLine(const QString& program, const QString& description)
    : m_program(program),
      m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, tr("Show this help and exit.")),
      m_version(QStringList{QStringLiteral("v"), QStringLiteral("version")}, tr("Show the version and exit."))
{
    m_parser.setApplicationDescription(description);
    // Our own help and version options rather than the parser's, which would end the process from inside
    // parse() and print the application name, not the program's.
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
}

void ProgramCommandLine::addWindowlessOption(const QCommandLineOption& option, std::function<int()> answer)
{
    m_parser.addOption(option);
    m_windowless.push_back({option.names(), std::move(answer)});
}

// Registration order decides, not the order on the command line: with two such options given, the
// one added first answers and the other is ignored.
int ProgramCommandLine::answerWindowless() const
{
    for (const Windowless& option : m_windowless) {
        // isSet() matches by option, so the first name also finds the option when it was given by
        // an alias.
        if (m_parser.isSet(option.names.constFirst()))
            return option.answer();
    }
    return -1;
}

// An error is reported here only if no argument looks like a GUI option; one match defers the
// whole error, whatever caused it.
int ProgramCommandLine::answerEarly(Outcome outcome) const
{
    switch (outcome) {
    case Outcome::Run:
        return answerWindowless();
    case Outcome::Help:
    case Outcome::Version:
        return report(outcome);
    case Outcome::Error:
        break;
    }
    // The options QGuiApplication and QApplication take out of the arguments themselves.
    static const QStringList guiOptions{
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),
        QStringLiteral("session"),
        QStringLiteral("display"),
        QStringLiteral("geometry"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"),
        QStringLiteral("nograb"),
        QStringLiteral("dograb"),
        QStringLiteral("sync"),
        QStringLiteral("qmljsdebugger"),
        QStringLiteral("name"),
        QStringLiteral("title"),
        QStringLiteral("visual"),
        QStringLiteral("fn"),
        QStringLiteral("font"),
        QStringLiteral("bg"),
        QStringLiteral("fg"),
        QStringLiteral("btn"),
        QStringLiteral("im"),
    };
    // The parser reads "-platform" as the short options p, l, a, …: look at the arguments themselves
    // ("-style fusion", "--style=fusion", "-qmljsdebugger=port:1234").
    for (const QString& argument : qAsConst(m_arguments)) {
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        const int from = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        // Without '=' indexOf() gives -1, the length turns negative and mid() takes the rest:
        // "-style" gives "style". For "--style=fusion" it is mid(2, 7 - 2), again "style".
        if (guiOptions.contains(argument.mid(from, argument.indexOf(QLatin1Char('=')) - from)))
            return -1;
    }
    return report(outcome);
}

void ProgramCommandLine::addPositionalArgument(const QString& name, const QString& description,
                                               const QString& syntax)
{
    m_parser.addPositionalArgument(name, description, syntax);
    // One declared positional switches off the check in parse() altogether, so surplus arguments
    // are left for the program to judge.
    m_takesArguments = true;
}

ProgramCommandLine::Outcome ProgramCommandLine::parse(const QStringList& arguments)
{
    m_arguments = arguments;
    const bool parsed = m_parser.parse(arguments);
    // A failed parse still gets this far if it met unknown options; a failure without any, such as
    // a missing value, goes straight to the error below.
    if (parsed || !m_parser.unknownOptionNames().isEmpty()) {
        // "--help --bogus" still shows the help, as users expect.
        if (m_parser.isSet(m_help))
            return Outcome::Help;
        if (m_parser.isSet(m_version))
            return Outcome::Version;
    }
    if (!parsed)
        return fail(m_parser.errorText());
    // positionalArguments() leaves out the program name, so "vtrpanel foo" fails on 'foo'.
    if (!m_takesArguments && !m_parser.positionalArguments().isEmpty())
        return fail(tr("Unexpected argument '%1'.").arg(m_parser.positionalArguments().constFirst()));
    return Outcome::Run;
}

ProgramCommandLine::Outcome ProgramCommandLine::fail(const QString& error)
{
    m_error = error;
    return Outcome::Error;
}

QString ProgramCommandLine::versionText() const
{
    return m_program + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

int ProgramCommandLine::report(Outcome outcome) const
{
    switch (outcome) {
    case Outcome::Run:
        return -1;
    case Outcome::Help:
        std::fputs(qPrintable(m_parser.helpText()), stdout);
        return 0;
    case Outcome::Version:
        std::fputs(qPrintable(versionText() + QLatin1Char('\n')), stdout);
        return 0;
    case Outcome::Error:
        break;
    }
    const QString hint = tr("Try '%1 --help'.").arg(m_program);
    // fputs() rather than a printf-style call, since the error can quote the user's argument,
    // percent signs included.
    std::fputs(
        qPrintable(m_program + QStringLiteral(": ") + m_error + QLatin1Char('\n') + hint + QLatin1Char('\n')),
        stderr);
    return 1;
}
