/*
 * Builds the text of the About box from the application's version, the Qt and Speex versions and
 * the licence notice, and shows it as rich text.
 */
#include "aboutbox.h"

#include "licencenotice.h"

#include <QCoreApplication>
#include <QIcon>

#include <speex/speex.h>

namespace {

// A failed query or a null string gives "unknown", so the box can still open.
QString speexVersion()
{
    const char* version = nullptr;
    if (speex_lib_ctl(SPEEX_LIB_GET_VERSION_STRING, &version) != 0 || !version)
        return AboutBox::tr("unknown");
    return QString::fromLatin1(version);
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QMessageBox(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About Vantor Administration Control Panel"));
    setIconPixmap(QIcon(QStringLiteral(":/images/images/vtr2.ico")).pixmap(64, 64));
    setTextFormat(Qt::RichText);
    // This is the static text() of this class, which hides QMessageBox::text().
    setText(text());
    setStandardButtons(QMessageBox::Ok);
}

QString AboutBox::text()
{
    // QT_VERSION_STR is the Qt compiled against, qVersion() the one loaded, and they can differ.
    // The licences are appended after arg(), so a "%" in them is not taken for a placeholder.
    return tr("<h3>Vantor Administration Control Panel</h3>"
              "<p>Version %1</p>"
              "<p>Watches and runs one game server through its Vantor administration plugin.</p>"
              "<p>Built with Qt %2, running on Qt %3; voice decoded with Speex %4.</p>")
               .arg(QCoreApplication::applicationVersion().toHtmlEscaped(), QStringLiteral(QT_VERSION_STR),
                    QString::fromLatin1(qVersion()), speexVersion().toHtmlEscaped()) +
           LicenceNotice::html();
}
