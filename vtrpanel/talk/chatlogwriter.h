#pragma once

#include <QFile>
#include <QObject>
#include <QString>

// Appends the lines of one chat window to its log file. The file is opened once and kept open, each line
// written as UTF-8 and flushed at once, so a crash loses nothing already shown. A file that cannot be opened
// or written is reported once and not tried again until the path changes (or logging is switched off and
// on), so a broken path does not fill the status log. A relative path is taken inside the user's data
// directory: the working directory of a console started from a menu is nobody's choice.
class ChatLogWriter : public QObject
{
    Q_OBJECT

public:
    explicit ChatLogWriter(QObject* parent = nullptr);
    ~ChatLogWriter() override;

    // Writes `line` (which ends with its line break) when `enabled` and `path` is not empty; otherwise
    // closes the file. False when nothing was written.
    bool write(bool enabled, const QString& path, const QString& line);
    void close();

    // Where a configured path leads: absolute paths as they are, relative ones inside the data directory.
    static QString resolve(const QString& path);

signals:
    // "Cannot write chat log <file>: <reason>", once per path.
    void problem(const QString& text);

private:
    bool open(const QString& path);
    void fail(const QString& reason);

    QFile m_file;
    QString m_path;        // as configured, empty while logging is off
    bool m_failed = false; // for m_path
};
