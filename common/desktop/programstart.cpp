/*
 * Sets the static QCoreApplication names and version, which need no application object and which
 * versionText() reads later.
 */
#include "programstart.h"

#include "vtrversion.h"

void identifyProgram(const ProgramIdentity& identity)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.example"));
    QCoreApplication::setApplicationName(identity.applicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(VTR_VERSION));
}
