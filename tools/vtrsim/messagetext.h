#pragma once

#include "bytebuf.h"
#include "simcontent.h"

#include <QString>

// Fills a fixed text field of a message: UTF-8 cut at a character boundary, or Latin-1 for the 8-bit fields.
template <int N> void setUtf8Field(char (&field)[N], const QString& text)
{
    const QByteArray utf8 = SimContent::cutUtf8(text, N - 1);
    setStringField(field, utf8.constData(), utf8.size());
}

template <int N> void setLatin1Field(char (&field)[N], const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    setStringField(field, latin1.constData(), latin1.size());
}
