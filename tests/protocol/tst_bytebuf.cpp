/*
 * Checks the byte reader and writer and the two fixed-field string setters against literal byte
 * vectors. The reader tests show two kinds of shortage: a fixed-width read that does not fit
 * returns zero and leaves pos alone, while a string read keeps what it found and moves on. The
 * writer tests compare the output with hex, then hand most of the same bytes to a reader, so both
 * sides must agree on byte order. Each test builds its own buffers, so no state passes between
 * them.
 */
#include "bytebuf.h"

#include <QtTest>

#include <cstring>

class TestByteBuf : public QObject
{
    Q_OBJECT

private slots:
    void readPastEnd();
    void fixedReadDoesNotConsumePart();
    // Qt Test pairs this slot with readString by the _data suffix and runs readString once per
    // row.
    void readString_data();
    void readString();
    void writeVectors_data();
    void writeVectors();
    void writeStringIntoShortBuffer();
    void setStringFieldKeepsLastByteZero();
    void utf8FieldCutsAtCharacterBoundary_data();
    void utf8FieldCutsAtCharacterBoundary();
};

void TestByteBuf::readPastEnd()
{
    ByteBufRead empty(nullptr, 0);
    QCOMPARE(empty.readU8(), uint8_t(0));
    QVERIFY(empty.overflowed);
    QCOMPARE(empty.readU16(), uint16_t(0));
    // The reader has already overflowed here. Later reads and peeks still return zero, and pos
    // stays at 0.
    QCOMPARE(empty.peekU16(), uint16_t(0));
    QCOMPARE(empty.readF64(), 0.0);
    QCOMPARE(empty.pos, 0);
}

void TestByteBuf::fixedReadDoesNotConsumePart()
{
    const uint8_t bytes[] = {0x11, 0x22, 0x33};
    ByteBufRead r(bytes, 3);
    // Four bytes are wanted and three remain, so nothing is consumed. The overflow flag does not
    // block later reads that fit: the next readU8 still returns 0x11.
    QCOMPARE(r.readU32(), 0u);
    QVERIFY(r.overflowed);
    QCOMPARE(r.pos, 0);
    QCOMPARE(r.readU8(), uint8_t(0x11));
    QCOMPARE(r.peekU16(), uint16_t(0x2233));
    QCOMPARE(r.pos, 1);
    uint8_t dst[4] = {9, 9, 9, 9};
    // Two bytes remain and three are asked for. The copy is refused as a whole, so dst keeps its
    // 9s instead of receiving a partial result.
    QVERIFY(!r.readBytes(dst, 3));
    QCOMPARE(dst[0], uint8_t(9));
    QCOMPARE(r.pos, 1);
}

void TestByteBuf::readString_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("posAfter");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("overflowed");

    // Capacity 4 stores "abc" and a NUL, but the reader goes on past the terminator at offset 6,
    // so pos is 7 and the next field would start at 'x'. A false result with overflowed clear
    // means the text was cut, not that the input ran out.
    QTest::newRow("cut, reader still reaches the terminator")
        << QByteArray("abcdef\0x", 8) << 4 << QByteArray("abc") << 7 << false << false;
    QTest::newRow("no terminator before the end") << QByteArray("ab") << 8 << QByteArray("ab") << 2 << false << true;
    QTest::newRow("empty string") << QByteArray("\0", 1) << 8 << QByteArray() << 1 << true << false;
    // Three characters and the NUL fill a capacity of 4 exactly, which counts as a full read.
    QTest::newRow("exactly capacity - 1") << QByteArray("abc\0", 4) << 4 << QByteArray("abc") << 4 << true << false;
}

void TestByteBuf::readString()
{
    QFETCH(QByteArray, wire);
    QFETCH(int, capacity);
    QFETCH(QByteArray, stored);
    QFETCH(int, posAfter);
    QFETCH(bool, result);
    QFETCH(bool, overflowed);

    ByteBufRead r(reinterpret_cast<const uint8_t*>(wire.constData()), wire.size());
    char dst[16];
    // The filler is non-zero, so the terminator that QByteArray(dst) stops at has to come from
    // readString.
    std::memset(dst, 'Z', sizeof dst);
    QCOMPARE(r.readString(dst, capacity), result);
    QCOMPARE(QByteArray(dst), stored);
    QCOMPARE(r.pos, posAfter);
    QCOMPARE(r.overflowed, overflowed);
}

void TestByteBuf::writeVectors_data()
{
    // The op number selects a case in both switches of writeVectors, so a new row needs a matching
    // case there.
    QTest::addColumn<int>("op");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("u16 0x1234") << 0 << QByteArray::fromHex("1234");
    QTest::newRow("u64 1") << 1 << QByteArray::fromHex("0000000000000001");
    // 1.0 is 0x3ff0000000000000, sent lowest byte first, unlike the integers in this table, which
    // go highest byte first.
    QTest::newRow("f64 1.0 is little-endian") << 2 << QByteArray::fromHex("000000000000f03f");
    QTest::newRow("null string is one NUL") << 3 << QByteArray::fromHex("00");
    QTest::newRow("u32 big-endian") << 4 << QByteArray::fromHex("deadbeef");
}

void TestByteBuf::writeVectors()
{
    QFETCH(int, op);
    QFETCH(QByteArray, expected);
    uint8_t out[16] = {};
    ByteBufWrite w(out, sizeof out);
    switch (op) {
    case 0: w.writeU16(0x1234); break;
    case 1: w.writeU64(1); break;
    case 2: w.writeF64(1.0); break;
    case 3: QVERIFY(w.writeString(nullptr)); break;
    case 4: w.writeU32(0xdeadbeef); break;
    }
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), w.pos), expected);
    QVERIFY(!w.overflowed);

    // And the reader takes the same bytes back.
    ByteBufRead r(out, w.pos);
    switch (op) {
    case 0: QCOMPARE(r.readU16(), uint16_t(0x1234)); break;
    case 1: QCOMPARE(r.readU64(), uint64_t(1)); break;
    case 2: QCOMPARE(r.readF64(), 1.0); break;
    case 4: QCOMPARE(r.readU32(), 0xdeadbeefu); break;
    // Op 3, the null string, has no read-back step and ends here.
    default: break;
    }
}

void TestByteBuf::writeStringIntoShortBuffer()
{
    uint8_t out[4] = {};
    ByteBufWrite w(out, sizeof out);
    w.writeU16(0xaaaa);
    // Two of the four bytes are left, but "xyz" needs four with its NUL. The writer fills the
    // space with 'x' and 'y' (78 79), writes no terminator and leaves pos at size.
    QVERIFY(!w.writeString("xyz"));
    QCOMPARE(w.pos, w.size);
    QVERIFY(w.overflowed);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 4), QByteArray::fromHex("aaaa7879"));
    w.writeU8(1); // stays overflowed, writes nothing
    QCOMPARE(w.pos, 4);
}

void TestByteBuf::setStringFieldKeepsLastByteZero()
{
    char field[8];
    const QByteArray longText(300, 'x');
    // The field is uninitialised and the text is far longer than it, so the NUL after the seventh
    // 'x' must be written by the setter.
    setStringField(field, longText.constData(), longText.size());
    QCOMPARE(QByteArray(field), QByteArray(7, 'x'));
    // A shorter text over a full field must end after "ab"; otherwise the old 'x' bytes would show
    // up in the comparison.
    setStringField(field, "ab", 2);
    QCOMPARE(QByteArray(field), QByteArray("ab"));
}

void TestByteBuf::utf8FieldCutsAtCharacterBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // The field holds 7 bytes of text.
    QTest::newRow("ascii") << QString(20, QLatin1Char('x')) << QString(7, QLatin1Char('x'));
    // Two-byte characters: 3 whole ones are 6 bytes, the 4th would end at byte 8.
    QTest::newRow("two-byte") << QString(10, QChar(0x00e9)) << QString(3, QChar(0x00e9));
    // Three-byte characters: 2 whole ones, the 3rd would end at byte 9.
    QTest::newRow("three-byte") << QStringLiteral("\u6f22\u5b57\u6f22\u5b57") << QStringLiteral("\u6f22\u5b57");
    // A character that ends exactly at the limit is kept.
    QTest::newRow("ends at limit") << QStringLiteral("a\u6f22\u5b57b") << QStringLiteral("a\u6f22\u5b57");
    // A four-byte character (an emoji) after 4 bytes of ASCII does not fit in the last 3.
    QTest::newRow("four-byte") << QStringLiteral("abcd\U0001F600") << QStringLiteral("abcd");
    QTest::newRow("short") << QStringLiteral("\u00e9") << QStringLiteral("\u00e9");
}

void TestByteBuf::utf8FieldCutsAtCharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    char field[8];
    // With no zero byte in the field beforehand, the terminator found below has to come from
    // setUtf8Field.
    std::memset(field, 'Z', sizeof field);
    const QByteArray utf8 = text.toUtf8();
    setUtf8Field(field, utf8.constData(), utf8.size());
    const QByteArray stored(field);
    QCOMPARE(QString::fromUtf8(stored), kept);
    // Still valid UTF-8: decoding and encoding again gives the same bytes.
    QCOMPARE(QString::fromUtf8(stored).toUtf8(), stored);
}

// These tests need no application object, so this main creates none.
QTEST_APPLESS_MAIN(TestByteBuf)
#include "tst_bytebuf.moc"
