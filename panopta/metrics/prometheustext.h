#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <utility>

// Writes the text exposition format: a HELP and TYPE line per family, then its samples. Label values are
// escaped (backslash, double quote, line break), so a server name cannot break the page.
class PrometheusText
{
public:
    using Labels = QVector<std::pair<QByteArray, QString>>;

    void family(const char* name, const char* type, const char* help);
    void sample(const char* name, const Labels& labels, double value);
    void sample(const char* name, const Labels& labels, quint64 value);

    static QByteArray escapeLabelValue(const QString& value);

    const QByteArray& text() const { return m_text; }

private:
    void labels(const Labels& labels);

    QByteArray m_text;
};
