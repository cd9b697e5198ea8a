/*
 * Builds a metrics page by appending to one buffer, which nothing here clears, so an object serves
 * for one page. The caller keeps the order, a family's header before its samples, because family
 * names are not remembered or checked.
 */
#include "prometheustext.h"

#include <QLocale>

#include <cmath>

void PrometheusText::family(const char* name, const char* type, const char* help)
{
    m_text += "# HELP ";
    m_text += name;
    m_text += ' ';
    m_text += help;
    m_text += "\n# TYPE ";
    m_text += name;
    m_text += ' ';
    m_text += type;
    m_text += '\n';
}

QByteArray PrometheusText::escapeLabelValue(const QString& value)
{
    // Escaping bytes after the UTF-8 conversion is sound: no byte of a multi-byte character equals
    // one of these three ASCII characters.
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void PrometheusText::labels(const Labels& labels)
{
    // A sample without labels gets no braces at all.
    if (labels.isEmpty())
        return;
    m_text += '{';
    for (int i = 0; i < labels.size(); ++i) {
        if (i > 0)
            m_text += ',';
        m_text += labels[i].first;
        m_text += "=\"";
        m_text += escapeLabelValue(labels[i].second);
        m_text += '"';
    }
    m_text += '}';
}

void PrometheusText::sample(const char* name, const Labels& l, double value)
{
    m_text += name;
    labels(l);
    m_text += ' ';
    // The format spells it "NaN", while QString::number() would write "nan".
    if (std::isnan(value))
        m_text += "NaN";
    else
        m_text += QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
    m_text += '\n';
}

// Integers have their own overload so that counters above 2^53 keep every digit, which a double
// could not.
void PrometheusText::sample(const char* name, const Labels& l, quint64 value)
{
    m_text += name;
    labels(l);
    m_text += ' ';
    m_text += QByteArray::number(value);
    m_text += '\n';
}
