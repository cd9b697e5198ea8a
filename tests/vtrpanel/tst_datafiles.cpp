/*
 * Checks the order in which DataFiles::locate() searches, using a temporary tree that plays the
 * working directory, the user's data directory and two system ones. initTestCase() fills the tree
 * and points the XDG variables and the current directory at it, the table gives paths with their
 * expected places, and cleanupTestCase() restores the process's surroundings.
 */
#include "datafiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Files read "from the working directory" are also found where an installation puts them.
class TestDataFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void locate_data();
    void locate();

private:
    void put(const QString& path);

    QTemporaryDir m_root;
    QString m_previousDir;
    QByteArray m_previousHome;
    QByteArray m_previousDirs;
};

// Creates a file under the temporary root along with its parent directories. The content is a mere
// filler, as the test compares paths only.
void TestDataFiles::put(const QString& path)
{
    const QString full = m_root.filePath(path);
    QVERIFY(QDir().mkpath(QFileInfo(full).path()));
    QFile file(full);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

void TestDataFiles::initTestCase()
{
    QVERIFY(m_root.isValid());
    // The working directory, the user's data directory and two system ones.
    put(QStringLiteral("work/sound/talk_tfc.wav"));
    // Same relative path as the file in work, so the search order decides which one is found.
    put(QStringLiteral("home/vtrpanel/sound/talk_tfc.wav"));
    put(QStringLiteral("home/vtrpanel/images/maps/cp_a.jpg"));
    put(QStringLiteral("sys1/vtrpanel/images/maps/cp_a.jpg"));
    put(QStringLiteral("sys2/vtrpanel/images/overviews/cp_b.txt"));
    // Lies one level above home/vtrpanel, exactly where a lookup of "../secret.txt" from there
    // would land.
    put(QStringLiteral("home/secret.txt"));

    m_previousHome = qgetenv("XDG_DATA_HOME");
    m_previousDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
    // The list is separated by colons and searched in order, sys1 before sys2.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("sys1")) + QLatin1Char(':') +
                                               m_root.filePath(QStringLiteral("sys2"))));
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_root.filePath(QStringLiteral("work"))));
}

void TestDataFiles::cleanupTestCase()
{
    // Leaves the temporary tree before m_root removes it on destruction.
    QDir::setCurrent(m_previousDir);
    qputenv("XDG_DATA_HOME", m_previousHome);
    qputenv("XDG_DATA_DIRS", m_previousDirs);
}

void TestDataFiles::locate_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found"); // relative to the temporary root; empty: the path comes back as given

    // An empty result here means the relative path itself, not the copy under home.
    QTest::newRow("working directory first") << "sound/talk_tfc.wav"
                                             << "";
    QTest::newRow("user's data directory before the system's")
        << "images/maps/cp_a.jpg"
        << "home/vtrpanel/images/maps/cp_a.jpg";
    QTest::newRow("second system directory") << "images/overviews/cp_b.txt"
                                             << "sys2/vtrpanel/images/overviews/cp_b.txt";
    QTest::newRow("nowhere") << "images/maps/cp_none.jpg"
                             << "";
    QTest::newRow("climbing out is not looked up") << "../secret.txt"
                                                   << "";
    // Starts inside images but reduces to "../secret.txt", so checking only the beginning of the
    // path would miss it.
    QTest::newRow("climbing out from inside") << "images/../../secret.txt"
                                              << "";
    QTest::newRow("absolute path is left alone")
        << m_root.filePath(QStringLiteral("home/secret.txt")) << "";
}

void TestDataFiles::locate()
{
    QFETCH(QString, path);
    QFETCH(QString, found);
    const QString expected = found.isEmpty() ? path : m_root.filePath(found);
    // Both sides are cleaned so that only the place counts, not redundant separators or dots.
    QCOMPARE(QDir::cleanPath(DataFiles::locate(path)), QDir::cleanPath(expected));
}

QTEST_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
