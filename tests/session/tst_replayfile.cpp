/*
 * Checks the replay file from both ends: payloads go through the writer into memory and back
 * through the reader, and hand-made bytes are packed with zlib and given to the reader alone. That
 * split keeps a mistake shared by writer and reader from hiding in a round trip. Damaged input has
 * two outcomes: a bad header makes the read fail with a message, while bad data after the header
 * still reads, with the whole records kept and `damaged` set. The last tests cover the masking of
 * addresses, first through the writer and then on plain text.
 */
#include "addressmask.h"
#include "bytebuf.h"
#include "replayfilereader.h"
#include "replayfilewriter.h"
#include "svc_playerupdate.h"

#include <QBuffer>
#include <QtTest>

#include <cstring>

#include <zlib.h>

// The replay file: what is written reads back, a file cut short opens up to its last whole record, a file
// that is not one (or lies about its lengths) is refused or cut, and addresses can be left out.
class TestReplayFile : public QObject
{
    Q_OBJECT

private slots:
    void writtenRecordsReadBack();
    void headerBytesFollowTheLayout();
    void truncatedFileKeepsTheWholeRecords();
    void refusedFiles_data();
    void refusedFiles();
    void lengthsBeyondTheDataCutTheFile();
    void addressesLeftOut();
    void dottedAddressesMasked_data();
    void dottedAddressesMasked();
};

namespace {

// The "é" makes the round trip depend on writer and reader agreeing on the text encoding, which
// plain ASCII would not show.
const replayfile::Header kHeader{QStringLiteral("Café server"), QStringLiteral("192.0.2.7:2375"),
                                 QStringLiteral("tf"), QStringLiteral("2026-12-31T14:02:51Z")};

// Packs raw bytes without the writer, so a test can build files the writer would not produce.
QByteArray gzip(const QByteArray& raw)
{
    // compressBound() reckons with zlib's own small wrapper; the gzip header and trailer are
    // larger, and the extra 64 bytes cover them. With room for everything, a single deflate() call
    // with Z_FINISH completes the stream.
    QByteArray out(int(compressBound(uLong(raw.size()))) + 64, '\0');
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip wrapper instead of its own.
    deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// Builds a whole file in memory. Payload i gets the time i * 50 ms, so the third one is at 100 ms;
// writtenRecordsReadBack() relies on that spacing.
QByteArray written(const std::vector<QByteArray>& payloads, bool leaveOutAddresses = false)
{
    QByteArray file;
    QBuffer device(&file);
    device.open(QIODevice::WriteOnly);
    ReplayFileWriter writer(&device, leaveOutAddresses);
    writer.writeHeader(kHeader);
    uint32_t ms = 0;
    for (const QByteArray& p : payloads) {
        writer.writeRecord(ms, reinterpret_cast<const uint8_t*>(p.constData()), p.size());
        ms += 50;
    }
    // Has to come before the return, so that the array handed back holds the complete packed
    // stream.
    writer.finish();
    return file;
}

bool readBack(const QByteArray& file, replayfile::Contents* out, QString* error)
{
    // QBuffer takes a pointer to a non-const array, hence the local copy.
    QByteArray copy = file;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    return ReplayFileReader::read(&device, out, error);
}

// Payload i is "C", a zero byte, i % 100, a run of 100 + i % 50 equal letters and a closing zero,
// 104 to 153 bytes in all. For i = 27 that is 127 times "b", 131 bytes. Neighbours differ in both
// length and content, so a reader that slips by one record is caught.
std::vector<QByteArray> somePayloads(int n)
{
    std::vector<QByteArray> p;
    for (int i = 0; i < n; ++i)
        p.push_back(QByteArray("C") + QByteArray(1, char(0)) + QByteArray(1, char(i % 100)) +
                    QByteArray(100 + i % 50, char('a' + i % 26)) + QByteArray(1, '\0'));
    return p;
}

} // namespace

void TestReplayFile::writtenRecordsReadBack()
{
    const std::vector<QByteArray> payloads = somePayloads(500);
    replayfile::Contents c;
    QString error;
    QVERIFY2(readBack(written(payloads), &c, &error), qPrintable(error));
    QVERIFY(!c.damaged);
    QCOMPARE(c.header.serverName, kHeader.serverName);
    QCOMPARE(c.header.address, kHeader.address);
    QCOMPARE(c.header.game, kHeader.game);
    QCOMPARE(c.header.startUtc, kHeader.startUtc);
    QCOMPARE(c.records.size(), payloads.size());
    for (size_t i = 0; i < payloads.size(); ++i) {
        QCOMPARE(c.records[i].ms, uint32_t(i * 50));
        // The length is passed explicitly because the payloads contain zero bytes, at which a
        // plain C string would end.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(c.payload(c.records[i])), c.records[i].length),
                 payloads[i]);
    }
}

// Numbers are big-endian and each text follows its 16-bit length, so 0002 "tf" is a two-byte text
// and 0000 an empty one. The record is a 32-bit time, a 16-bit length and the payload. Together
// that makes 34 bytes.
void TestReplayFile::headerBytesFollowTheLayout()
{
    // Written by hand: magic, version 1, four texts, one record of 3 ms with a 2-byte payload.
    const QByteArray raw = QByteArray("VTRREPLAY") + QByteArray::fromHex("0001") +
                           QByteArray::fromHex("0001") + "S" + QByteArray::fromHex("0000") +
                           QByteArray::fromHex("0002") + "tf" + QByteArray::fromHex("0004") + "2027" +
                           QByteArray::fromHex("00000003") + QByteArray::fromHex("0002") + "R!";
    replayfile::Contents c;
    QString error;
    QVERIFY2(readBack(gzip(raw), &c, &error), qPrintable(error));
    QCOMPARE(c.header.serverName, QStringLiteral("S"));
    QCOMPARE(c.header.address, QString());
    QCOMPARE(c.header.game, QStringLiteral("tf"));
    QCOMPARE(c.header.startUtc, QStringLiteral("2027"));
    QCOMPARE(c.records.size(), size_t(1));
    QCOMPARE(c.records[0].ms, 3u);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(c.payload(c.records[0])), 2), QByteArray("R!"));
    QVERIFY(!c.damaged);

    // And the writer writes those very bytes.
    QByteArray file;
    QBuffer device(&file);
    device.open(QIODevice::WriteOnly);
    ReplayFileWriter writer(&device);
    writer.writeHeader({QStringLiteral("S"), QString(), QStringLiteral("tf"), QStringLiteral("2027")});
    writer.writeRecord(3, reinterpret_cast<const uint8_t*>("R!"), 2);
    writer.finish();
    // Far more than the 34 bytes expected, so one inflate() call can reach the end of the stream.
    QByteArray unpacked(4096, '\0');
    z_stream z{};
    inflateInit2(&z, 15 + 16);
    z.next_in = reinterpret_cast<Bytef*>(file.data());
    z.avail_in = uInt(file.size());
    z.next_out = reinterpret_cast<Bytef*>(unpacked.data());
    z.avail_out = uInt(unpacked.size());
    // Z_STREAM_END comes only after the gzip trailer has been read and its checksum matched, so
    // this also proves that finish() completed the stream.
    QCOMPARE(inflate(&z, Z_FINISH), Z_STREAM_END);
    unpacked.resize(int(z.total_out));
    inflateEnd(&z);
    // The unpacked bytes are compared, since the packed ones may differ between zlib builds. Hex
    // keeps a mismatch readable.
    QCOMPARE(unpacked.toHex(), raw.toHex());
}

void TestReplayFile::truncatedFileKeepsTheWholeRecords()
{
    const std::vector<QByteArray> payloads = somePayloads(3000);
    const QByteArray file = written(payloads);
    size_t previous = 0;
    // The cuts must go from short to long: each is required to give more records than the one
    // before, starting from more than zero.
    for (int cut : {file.size() * 1 / 4, file.size() / 2, file.size() * 3 / 4}) {
        replayfile::Contents c;
        QString error;
        QVERIFY2(readBack(file.left(cut), &c, &error), qPrintable(error));
        QVERIFY(c.damaged);
        QVERIFY(c.records.size() > previous);
        QVERIFY(c.records.size() < payloads.size());
        previous = c.records.size();
        // What survives has to be the first records unchanged, not merely the right kind of count.
        for (size_t i = 0; i < c.records.size(); ++i)
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(c.payload(c.records[i])), c.records[i].length),
                     payloads[i]);
    }
    // Damage inside the packed bytes is the same: what unpacked before it stays.
    QByteArray broken = file;
    // Inverting the bits changes each of the 64 bytes for certain; a fixed value might equal what
    // was already there.
    for (int i = file.size() / 2; i < file.size() / 2 + 64; ++i)
        broken[i] = char(~broken[i]);
    replayfile::Contents c;
    QString error;
    QVERIFY2(readBack(broken, &c, &error), qPrintable(error));
    QVERIFY(c.damaged);
    QVERIFY(c.records.size() > 0 && c.records.size() < payloads.size());
}

void TestReplayFile::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    // Has the right magic but no gzip wrapper, and gets the same message as a packed file with a
    // wrong magic.
    QTest::newRow("not packed") << QByteArray("VTRREPLAY plain text") << "This is not a replay file.";
    QTest::newRow("other magic") << gzip(QByteArray("VTRREPLAX") + QByteArray::fromHex("0001"))
                                 << "This is not a replay file.";
    QTest::newRow("newer format") << gzip(QByteArray("VTRREPLAY") + QByteArray::fromHex("0002"))
                                  << "The replay file has format 2; this console reads format 1.";
    // 0x0401 is 1025, and all 1025 bytes are present, so only the bound on text length can refuse
    // this file.
    QTest::newRow("text longer than the bound")
        << gzip(QByteArray("VTRREPLAY") + QByteArray::fromHex("0001") + QByteArray::fromHex("0401") +
                QByteArray(1025, 'x'))
        << "The replay file's header is damaged.";
    // Announces 16 bytes (0x0010) with 5 left: within the bound, but beyond the data.
    QTest::newRow("text past the end")
        << gzip(QByteArray("VTRREPLAY") + QByteArray::fromHex("0001") + QByteArray::fromHex("0010") + "short")
        << "The replay file's header is damaged.";
}

void TestReplayFile::refusedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    replayfile::Contents c;
    QString got;
    QVERIFY(!readBack(file, &c, &got));
    QCOMPARE(got, error);
    QVERIFY(c.records.empty());
}

void TestReplayFile::lengthsBeyondTheDataCutTheFile()
{
    // The smallest valid header: magic, version 1 and four empty texts.
    const QByteArray head = QByteArray("VTRREPLAY") + QByteArray::fromHex("0001") +
                            QByteArray::fromHex("0000") + QByteArray::fromHex("0000") +
                            QByteArray::fromHex("0000") + QByteArray::fromHex("0000");
    // One whole record, 1 ms with the payload "R", which must survive whatever tail follows it.
    const QByteArray good = QByteArray::fromHex("00000001") + QByteArray::fromHex("0001") + "R";
    // The first tail claims 65535 bytes where 3 are left. The last one stops after 3 of the 4
    // bytes of a time.
    for (const QByteArray& tail : {QByteArray::fromHex("00000002FFFF") + "abc", // length past the end
                                   QByteArray::fromHex("000000020000") + "R",   // empty payload
                                   QByteArray::fromHex("000000")}) {            // half a record head
        replayfile::Contents c;
        QString error;
        QVERIFY2(readBack(gzip(head + good + tail), &c, &error), qPrintable(error));
        QVERIFY(c.damaged);
        QCOMPARE(c.records.size(), size_t(1));
        // Nothing of a rejected tail may be left among the payload bytes, neither "abc" nor the
        // "R" behind the zero length.
        QCOMPARE(c.payloads, QByteArray("R"));
    }
}

// An address can sit in a record as a binary field of a "P" message or as dotted text in an "L"
// message. Both go through the writer with the option off and on, so the test also shows that
// addresses stay intact by default.
void TestReplayFile::addressesLeftOut()
{
    SVC_PlayerUpdate update;
    update.count = 2;
    std::strcpy(update.entries[0].name, "Alice");
    update.entries[0].index = 3;
    update.entries[0].address = 0x0702000C;
    update.entries[0].steamId = 77;
    update.entries[1].index = 4;
    update.entries[1].address = 0x01020304;
    uint8_t bytes[4096];
    ByteBufWrite w(bytes, int(sizeof bytes));
    // The type byte is written by hand in front of the fields, which is why reading back starts at
    // payload + 1 with one byte less.
    w.writeU8('P');
    update.WriteFields(w);
    const QByteArray player(reinterpret_cast<const char*>(bytes), w.pos);
    const QByteArray log =
        QByteArray("L\"Bob<3><[U:1:7]><>\" connected, address \"203.0.113.44:27005\"") + QByteArray(1, '\0');

    for (bool leaveOut : {false, true}) {
        replayfile::Contents c;
        QString error;
        QVERIFY2(readBack(written({player, log}, leaveOut), &c, &error), qPrintable(error));
        QCOMPARE(c.records.size(), size_t(2));
        SVC_PlayerUpdate back;
        ByteBufRead r(c.payload(c.records[0]) + 1, c.records[0].length - 1);
        back.ReadFields(r);
        QCOMPARE(int(back.count), 2);
        QCOMPARE(back.entries[0].address, leaveOut ? 0u : 0x0702000Cu);
        QCOMPARE(back.entries[1].address, leaveOut ? 0u : 0x01020304u);
        // Name and SteamID have to come through in both runs: only the address may be cleared, and
        // the fields after it must not shift.
        QCOMPARE(QByteArray(back.entries[0].name), QByteArray("Alice"));
        QCOMPARE(back.entries[0].steamId, 77ull);
        const QByteArray logBack(reinterpret_cast<const char*>(c.payload(c.records[1])), c.records[1].length);
        QCOMPARE(logBack.contains("203.0.113.44"), !leaveOut);
        QCOMPARE(logBack.contains("000.0.000.00:27005"), leaveOut);
    }
}

void TestReplayFile::dottedAddressesMasked_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("masked");
    QTest::newRow("with port") << QByteArray("at 10.1.22.255:27015.") << QByteArray("at 00.0.00.000:27015.");
    QTest::newRow("two") << QByteArray("1.2.3.4 and 5.6.7.8") << QByteArray("0.0.0.0 and 0.0.0.0");
    // The next three rows must come back unchanged: an address is exactly four parts of at most
    // three digits, not three parts, not five, and not one ending in 4567.
    QTest::newRow("a version is not an address") << QByteArray("v1.2.3 build") << QByteArray("v1.2.3 build");
    QTest::newRow("five parts stay") << QByteArray("1.2.3.4.5") << QByteArray("1.2.3.4.5");
    QTest::newRow("long octet stays") << QByteArray("1.2.3.4567") << QByteArray("1.2.3.4567");
    QTest::newRow("at the end") << QByteArray("from 8.8.4.4") << QByteArray("from 0.0.0.0");
}

void TestReplayFile::dottedAddressesMasked()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, masked);
    // Masking works in place on the fetched copy and cannot change its length, as each digit is
    // replaced by one zero.
    addressmask::maskDottedAddresses(text.data(), text.size());
    QCOMPARE(text, masked);
}

QTEST_GUILESS_MAIN(TestReplayFile)
#include "tst_replayfile.moc"
