/*
 * Sets the process-wide names and version through QCoreApplication's static setters;
 * ProgramCommandLine::versionText() reads the version back from there.
 */
#include "programstart.h"

void identifyProgram(const ProgramIdentity& identity)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.example"));
    QCoreApplication::setApplicationName(identity.applicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));
}
