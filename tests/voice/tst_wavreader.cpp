/*
 * Builds WAV files byte by byte in memory and checks what WavReader makes of them, then checks
 * PcmConverter on sounds and tones made the same way. The helpers stack up: le16() and le32()
 * write fields, fmtBody() and samples() make chunk bodies, chunk() adds the header and riff()
 * wraps the whole. The rows of parse_data() feed parse(), where a rate of 0 marks a file that must
 * be refused. The tests share no state beyond the constant kFour.
 */
#include "pcmconverter.h"
#include "wavreader.h"

#include <QtEndian>
#include <QtTest>

#include <cmath>

// The chat sounds' files: what is read from them, what is refused and why, and how they are brought to
// the mixer's mono 11025 Hz.
class TestWavReader : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void readsTheInstalledSounds();
    void unreadableFileIsRefused();
    void stereoIsAveraged();
    void halvedRateKeepsTheVoiceBandAndDropsAliases();
};

namespace {

// The cast wraps negative samples to two's complement: -200 becomes 0xFF38 and is stored as 38 FF.
// Tags above 32767, such as 0xFFFE, pass through the same way.
QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// A declared size of 0 or more replaces the true one in the header, so a row can lie about its
// length. It is a qint64 so that 0xFFFFFFFF stays distinct from the default -1. The pad byte is
// not counted: "abc" declares 3 and takes 8 + 3 + 1 = 12 bytes.
QByteArray chunk(const char* id, const QByteArray& body, qint64 declared = -1)
{
    QByteArray c = QByteArray(id, 4) + le32(quint32(declared < 0 ? body.size() : declared)) + body;
    if (body.size() & 1)
        c += '\0';
    return c;
}

// Gives the 16 bytes of a plain format chunk. The block size follows from the other values unless
// given: 2 channels of 16 bits make 4, and at 44100 Hz a byte rate of 176400.
QByteArray fmtBody(int tag, int channels, int rate, int bits, int blockAlign = -1)
{
    if (blockAlign < 0)
        blockAlign = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * blockAlign)) +
           le16(blockAlign) + le16(bits);
}

QByteArray samples(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += le16(v);
    return out;
}

QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size leaves out its own 8-byte header but counts "WAVE", hence the 4.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// Both 16-bit extremes and a small negative value show up errors in sign or byte order. The 8
// bytes are four mono frames or two stereo ones.
const QByteArray kFour = samples({100, -200, 32767, -32768});

} // namespace

void TestWavReader::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rate"); // 0: refused
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("why"); // part of the refusal's text

    const QByteArray mono = chunk("fmt ", fmtBody(1, 1, 22050, 16));
    QTest::newRow("mono") << riff(mono + chunk("data", kFour)) << 22050 << 1 << 4 << QString();
    QTest::newRow("stereo") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + chunk("data", kFour)) << 44100
                            << 2 << 2 << QString();
    // An odd-sized chunk is padded to an even length; the reader has to step over the pad byte.
    QTest::newRow("odd chunk before the data")
        << riff(chunk("LIST", "abc") + mono + chunk("data", kFour)) << 22050 << 1 << 4 << QString();
    // The extensible form appends 24 bytes to the plain 16: the extension's size 22, the valid
    // bits, the channel mask and a 16-byte subformat. Its first two bytes carry the real tag, 1
    // for PCM; the other 14 are filler here, and the row still expects the file to be accepted.
    QByteArray extensible =
        fmtBody(0xFFFE, 1, 11025, 16) + le16(22) + le16(16) + le32(4) + le16(1) + QByteArray(14, '\x01');
    QTest::newRow("extensible PCM") << riff(chunk("fmt ", extensible) + chunk("data", kFour)) << 11025 << 1
                                    << 4 << QString();
    QTest::newRow("stream of unknown length")
        << riff(mono + chunk("data", kFour, 0xFFFFFFFF)) << 22050 << 1 << 4 << QString();
    // This length is not the all-ones value of the row above, yet it too must mean "read to the
    // end of the file".
    QTest::newRow("stream, as the speech synthesizer writes it")
        << riff(mono + chunk("data", kFour, 0x7FFFF000)) << 22050 << 1 << 4 << QString();
    // The chunk declares 9 bytes: four whole samples and one byte over.
    QTest::newRow("half a sample at the end is left out")
        << riff(mono + chunk("data", kFour + "\x05")) << 22050 << 1 << 4 << QString();

    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << "not a WAV file";
    QTest::newRow("other RIFF") << QByteArray("RIFF\4\0\0\0AVI ") << 0 << 0 << 0 << "not a WAV file";
    // The whole is 12 + 8 + 16 = 36 bytes; cutting at 30 leaves 10 of the 16 bytes the format
    // declares.
    QTest::newRow("cut in the format") << riff(mono).left(30) << 0 << 0 << 0 << "cut short";
    // Here 8 bytes are declared and 5 are left. An ordinary length that overruns the file is an
    // error, unlike the stream lengths above.
    QTest::newRow("cut in the data") << riff(mono + chunk("data", kFour)).chopped(3) << 0 << 0 << 0
                                     << "cut short";
    QTest::newRow("no format") << riff(chunk("data", kFour)) << 0 << 0 << 0 << "before its format";
    QTest::newRow("no data") << riff(mono) << 0 << 0 << 0 << "no sound";
    QTest::newRow("empty data") << riff(mono + chunk("data", {})) << 0 << 0 << 0 << "no sound";
    QTest::newRow("nothing but the header") << riff({}) << 0 << 0 << 0 << "no format chunk";
    QTest::newRow("8-bit") << riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + chunk("data", kFour)) << 0 << 0
                           << 0 << "8-bit";
    QTest::newRow("float") << riff(chunk("fmt ", fmtBody(3, 1, 8000, 32)) + chunk("data", kFour)) << 0 << 0
                           << 0 << "not PCM";
    // This is 8-bit as well, but the reason expected is the tag, so the tag's refusal has to win
    // over the one for sample depth.
    QTest::newRow("A-law") << riff(chunk("fmt ", fmtBody(6, 1, 8000, 8)) + chunk("data", kFour)) << 0 << 0
                           << 0 << "not PCM";
    // The 8 data bytes do not fill even one 12-byte frame, yet the channel count must be the
    // reason given.
    QTest::newRow("six channels") << riff(chunk("fmt ", fmtBody(1, 6, 48000, 16)) + chunk("data", kFour)) << 0
                                  << 0 << 0 << "6 channels";
    // With no channels the computed block size is 0 too; the channel count still has to be named
    // first.
    QTest::newRow("no channels") << riff(chunk("fmt ", fmtBody(1, 0, 48000, 16)) + chunk("data", kFour)) << 0
                                 << 0 << 0 << "0 channels";
    QTest::newRow("rate 0") << riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + chunk("data", kFour)) << 0 << 0 << 0
                            << "sample rate";
    // The block size says 7 where one 16-bit channel needs 2.
    QTest::newRow("block size lies") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16, 7)) +
                                             chunk("data", kFour))
                                     << 0 << 0 << 0 << "block size";
    // The chunk honestly declares its 12 bytes, so it is not cut short; it ends before the block
    // size and bit depth.
    QTest::newRow("short format") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16).left(12)) +
                                          chunk("data", kFour))
                                  << 0 << 0 << 0 << "too short";
}

void TestWavReader::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, frames);
    QFETCH(QString, why);
    WavSound sound;
    QString error;
    const bool ok = WavReader::parse(bytes, &sound, &error);
    QVERIFY2(ok == (rate != 0), qPrintable(error));
    if (!ok) {
        QVERIFY2(error.contains(why), qPrintable(error));
        // A refusal must not leave samples behind.
        QCOMPARE(sound.samples.size(), 0);
        return;
    }
    QCOMPARE(sound.sampleRate, rate);
    QCOMPARE(sound.channels, channels);
    QCOMPARE(sound.frames(), frames);
    // Samples stay interleaved, so the stereo row yields the same four values as the mono ones.
    QCOMPARE(sound.samples.mid(0, 4), (QVector<int16_t>{100, -200, 32767, -32768}));
}

void TestWavReader::readsTheInstalledSounds()
{
    // VTR_SOURCE_DIR has to name the folder that holds resources; if it is unset, the path starts
    // at the file system's root.
    const QString dir = qEnvironmentVariable("VTR_SOURCE_DIR") + QStringLiteral("/resources/data/sound/");
    for (const char* name : {"talk_tfc.wav", "talk_hl2.wav"}) {
        WavSound sound;
        QString error;
        QVERIFY2(WavReader::readFile(dir + QLatin1String(name), &sound, &error), qPrintable(error));
        QCOMPARE(sound.channels, 1);
        QCOMPARE(sound.sampleRate, 22050);
        QVERIFY(sound.frames() > 1000); // longer than a click's 50 ms
    }
}

void TestWavReader::unreadableFileIsRefused()
{
    WavSound sound;
    QString error;
    QVERIFY(!WavReader::readFile(QStringLiteral("/nonexistent/talk.wav"), &sound, &error));
    QVERIFY(!error.isEmpty());

    QTemporaryFile big;
    QVERIFY(big.open());
    QVERIFY(big.resize(WavReader::kMaxFileBytes + 1));
    QVERIFY(!WavReader::readFile(big.fileName(), &sound, &error));
    // The file holds no WAV header either, so the text is checked to prove that the size was the
    // reason.
    QVERIFY2(error.contains(QStringLiteral("larger than")), qPrintable(error));
}

void TestWavReader::stereoIsAveraged()
{
    WavSound stereo;
    // Source and target rates are equal, so only the averaging can change the values.
    stereo.sampleRate = 11025;
    stereo.channels = 2;
    // Two pairs have sums outside 16 bits (-65536 and 65534), so the sum needs a wider type. The
    // last pair sums to -1 and must give 0, which is rounding toward zero.
    stereo.samples = {1000, 3000, -32768, -32768, 32767, 32767, 32767, -32768};
    QCOMPARE(PcmConverter::toMono(stereo, 11025), (QVector<int16_t>{2000, -32768, 32767, 0}));
}

namespace {

// Covers from up to but not including to; the range must not be empty, as its length is the
// divisor.
double rms(const QVector<int16_t>& s, int from, int to)
{
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / (to - from));
}

// One second of sound, so hz is also the number of cycles. The peak of 10000 leaves headroom below
// 32767.
QVector<int16_t> toneAt22050(double hz)
{
    QVector<int16_t> out(22050);
    for (int i = 0; i < out.size(); ++i)
        out[i] = int16_t(std::lround(10000 * std::sin(2 * M_PI * hz * i / 22050)));
    return out;
}

} // namespace

void TestWavReader::halvedRateKeepsTheVoiceBandAndDropsAliases()
{
    const QVector<int16_t> voiceBand = PcmConverter::resample(toneAt22050(1000), 22050, 11025);
    QCOMPARE(voiceBand.size(), 11025);
    int crossings = 0;
    for (int i = 1; i < voiceBand.size(); ++i)
        crossings += (voiceBand[i - 1] < 0) != (voiceBand[i] < 0);
    // A sine changes sign twice a cycle, so 1000 Hz gives about 2000 in a second. Merely keeping
    // the first 11025 samples would give about 1000.
    QVERIFY2(std::abs(crossings - 2000) < 20, qPrintable(QString::number(crossings)));
    // Away from the ends, where the filter runs out of samples.
    const double full = 10000 / std::sqrt(2.0);
    // The full level is about 7071, so the result may be off by about 354.
    QVERIFY2(std::abs(rms(voiceBand, 100, 11000) - full) < 0.05 * full,
             qPrintable(QString::number(rms(voiceBand, 100, 11000))));
    // 8 kHz cannot be held at 11025 Hz; taking every other sample would fold it to a loud 3 kHz whistle.
    const QVector<int16_t> alias = PcmConverter::resample(toneAt22050(8000), 22050, 11025);
    // The tone went in at about 7071, so less than 300 means that under 5 % of it is left.
    QVERIFY2(rms(alias, 100, 11000) < 300, qPrintable(QString::number(rms(alias, 100, 11000))));
}

QTEST_MAIN(TestWavReader)
#include "tst_wavreader.moc"
