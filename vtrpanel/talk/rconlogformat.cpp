/*
 * Cuts a chunk of log text into coloured pieces whose texts, joined in order, give back the input,
 * less a hidden time stamp. The stamp is handled first, since it counts only at the very start;
 * the rest is then split at quote marks.
 */
#include "rconlogformat.h"

#include <QRegularExpression>

namespace RconLogFormat {

QColor timeStampColor()
{
    return QColor(255, 128, 65);
}

QColor numberColor()
{
    return QColor(255, 0, 0);
}

QColor quotedColor()
{
    return QColor(0, 96, 128);
}

bool startsWithTimeStamp(const QString& text)
{
    // The pattern spans 2 + 10 + 3 + 8 + 2 = 25 characters and must stay equal to
    // kTimeStampLength, because pieces() cuts by that count.
    static const QRegularExpression stamp(
        QStringLiteral("^L [0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9] - [0-9][0-9]:[0-9][0-9]:[0-9][0-9]: "));
    return stamp.match(text).hasMatch();
}

QVector<Piece> pieces(const QString& text, bool showTimeStamps, bool colour)
{
    const bool stamped = startsWithTimeStamp(text);
    QString working = text;
    bool hasStamp = stamped;
    if (!showTimeStamps && stamped) {
        working = text.mid(kTimeStampLength);
        hasStamp = false;
    }
    QVector<Piece> out;
    if (!colour) {
        out.push_back({working, QColor()});
        return out;
    }
    if (hasStamp) {
        out.push_back({working.left(kTimeStampLength), timeStampColor()});
        working = working.mid(kTimeStampLength);
    }
    // Pieces alternate outside and inside quotes; an odd quote leaves the last piece inside.
    const QStringList parts = working.split(QLatin1Char('"'));
    bool inside = false;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.push_back({QStringLiteral("\""), QColor()});
        const QString& part = parts.at(i);
        QColor color;
        if (inside) {
            bool isNumber = false;
            // The whole part must parse as an int: "100" turns red, while "1.5" and an empty pair
            // of quotes take the quoted colour.
            part.toInt(&isNumber, 10);
            color = isNumber ? numberColor() : quotedColor();
        }
        out.push_back({part, color});
        inside = !inside;
    }
    return out;
}

} // namespace RconLogFormat
