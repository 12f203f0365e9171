#include "TestSuites.h"

#include "storage/core/cCustNANDData.h"

#include <QtEndian>
#include <QtTest>

// The NAND channel block: the two default fills as the stored bytes show
// them, what they leave alone, the channel mask, and the text fields.
using IntFields = QVector<QPair<int, qint32>>;
using FlagFields = QVector<QPair<int, int>>;
using TextFields = QVector<QPair<int, QByteArray>>;

class TestcCustNANDData : public QObject
{
    Q_OBJECT

    // A block whose every byte is set, so that a fill shows what it leaves.
    static cCustNANDData Patterned()
    {
        QByteArray bytes(cCustNANDData::kSize, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(0x80 | (i * 7 % 127));
        return cCustNANDData::FromBytes(bytes.constData(), bytes.size());
    }
    static QByteArray Bytes(const cCustNANDData &block)
    {
        return QByteArray(block.constData(), cCustNANDData::kSize);
    }
    static qint32 IntAt(const QByteArray &bytes, int offset)
    {
        return qFromLittleEndian<qint32>(bytes.constData() + offset);
    }
    static quint64 Bits(int first, int last)
    {
        quint64 mask = 0;
        for (int c = first; c <= last; ++c)
            mask |= quint64(1) << c;
        return mask;
    }

private slots:
    // Offsets and values the page files hold: {offset, value} of the 32-bit
    // fields, the flag bytes and the texts.
    void defaultFills_data()
    {
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<IntFields>("ints");
        QTest::addColumn<FlagFields>("flags");
        QTest::addColumn<TextFields>("texts");
        const TextFields partTexts{
            {9000, "Hynix - HY27SF081G2A"}, {9064, "SDR"}, {9096, "tREA >= 30 ns"}, {9128, "tDQSQ : ---"}};
        IntFields primary{{4, 900},  {4700, 1}, {4704, 0}, {4708, 1}, {4712, 0},   {4716, 0},
                          {9176, 0}, {9180, 0}, {9184, 0}, {9188, 0}, {9200, 4096}};
        IntFields secondary{{4700, 1}, {4704, 0}, {4708, 1}, {4712, 0}, {4716, 36},
                            {9176, 0}, {9180, 0}, {9184, 0}, {9188, 0}};
        const int controls[] = {4752, 4756, 4760, 4764, 4768, 4772, 4776, 4784, 4788, 4792, 4796, 4804, 4808};
        for (int i = 0; i < 13; ++i) {
            primary.append({controls[i], 8 + i});
            secondary.append({controls[i], 44 + i});
        }
        for (int io = 0; io < 16; ++io) {
            primary.append({4636 + 4 * io, io});
            secondary.append({4636 + 4 * io, 36 + io});
        }
        QTest::newRow("primary, slot A")
            << false << primary << FlagFields{{8998, 1}, {8996, 0}, {9172, 0}, {4812, 0},
                                              {4813, 0}, {4814, 0}, {4780, 1}, {4800, 1}}
            << (TextFields{{4720, "I/O [A7:A0]"}} + partTexts);
        QTest::newRow("secondary decode, slot B")
            << true << secondary << FlagFields{{8998, 0}, {8996, 0}, {9172, 0}}
            << (TextFields{{4720, "I/O [B11:B4]"}} + partTexts);
    }
    void defaultFills()
    {
        QFETCH(bool, secondary);
        QFETCH(IntFields, ints);
        QFETCH(FlagFields, flags);
        QFETCH(TextFields, texts);
        cCustNANDData block = Patterned();
        const QByteArray before = Bytes(block);
        secondary ? SetDefaultNandDecodeChannels(block) : SetDefaultNandChannels(block);
        const QByteArray after = Bytes(block);
        QByteArray expected = before;
        for (const auto &field : ints) {
            QCOMPARE(IntAt(after, field.first), field.second);
            expected.replace(field.first, 4, after.mid(field.first, 4));
        }
        for (const auto &flag : flags) {
            QCOMPARE(int(after.at(flag.first)), flag.second);
            expected[flag.first] = after.at(flag.first);
        }
        for (const auto &text : texts) {
            const int capacity = text.first == 9000 ? 64 : 32;
            QCOMPARE(after.mid(text.first, capacity),
                     text.second + QByteArray(capacity - text.second.size(), '\0'));
            expected.replace(text.first, capacity, after.mid(text.first, capacity));
        }
        // Nothing else moved: the threshold of the secondary fill, the name
        // list, the NAND module's bytes 4815-8995, the copies, the rate.
        QCOMPARE(after, expected);
    }

    void channelMask_data()
    {
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<int>("x8");
        QTest::addColumn<quint64>("mask");
        // I/O 8-15 moved to 56-63 on the primary wiring, so that they show.
        QTest::newRow("primary default") << false << 1 << Bits(0, 20);
        QTest::newRow("primary, x8 off") << false << 0 << (Bits(0, 20) | Bits(56, 63));
        QTest::newRow("secondary default") << true << 1 << Bits(36, 56);
    }

    // 255 marks a line that is not connected: it sets no bit (bit 63 before).
    void channelMaskSkipsUnconnected()
    {
        cCustNANDData block = Patterned();
        SetDefaultNandChannels(block);
        block.SetInt(cCustNANDData::Dqs, 255);
        block.SetInt(cCustNANDData::Rb4, 255);
        block.SetIoChannel(7, 255);
        const quint64 expected = Bits(0, 20) & ~(quint64(1) << 14) & ~(quint64(1) << 20) & ~(quint64(1) << 7);
        QCOMPARE(NandChannelMask(block), expected);
    }
    void channelMask()
    {
        QFETCH(bool, secondary);
        QFETCH(int, x8);
        QFETCH(quint64, mask);
        cCustNANDData block = Patterned();
        if (secondary) {
            SetDefaultNandDecodeChannels(block);
        } else {
            SetDefaultNandChannels(block);
            for (int io = 8; io < 16; ++io)
                block.SetIoChannel(io, 48 + io);
        }
        block.SetInt(cCustNANDData::X8, x8);
        block.SetInt(cCustNANDData::X16, 0);
        // The enables and the don't-care flag do not narrow the mask.
        block.SetFlag(cCustNANDData::Ce2On, false);
        block.SetFlag(cCustNANDData::Ce4On, false);
        block.SetFlag(cCustNANDData::DontCareRb, true);
        QCOMPARE(NandChannelMask(block), mask);
    }

    // A block copied in and out (as a dialog or a parameter block does)
    // keeps every byte, the NAND module's 4815-8995 among them.
    void copyCarriesEveryByte()
    {
        cCustNANDData block = Patterned();
        SetDefaultNandChannels(block);
        const QByteArray stored = Bytes(block);
        cCustNANDData copy = cCustNANDData::FromBytes(stored.constData(), stored.size());
        copy.SetInt(cCustNANDData::Cle, 30);
        cCustNANDData back = copy;
        back.SetInt(cCustNANDData::Cle, 8);
        QCOMPARE(Bytes(back), stored);
        QCOMPARE(Bytes(back).mid(4815, 8996 - 4815), Bytes(Patterned()).mid(4815, 8996 - 4815));
    }

    void textsAndShortImages()
    {
        cCustNANDData block = Patterned();
        block.SetText(cCustNANDData::TreaText, QByteArray(40, 'x'));
        QCOMPARE(block.Text(cCustNANDData::TreaText), QByteArray(31, 'x'));
        QCOMPARE(block.constData()[9096 + 31], '\0');
        QCOMPARE(int(quint8(block.constData()[9128])), int(quint8(Bytes(Patterned()).at(9128))));
        // A text that fills its field without a terminator reads to its end.
        QByteArray unterminated = Bytes(Patterned());
        unterminated.replace(9064, 32, QByteArray(32, 'S'));
        QCOMPARE(cCustNANDData::FromBytes(unterminated.constData(), unterminated.size())
                     .Text(cCustNANDData::StartupText),
                 QByteArray(32, 'S'));
        // A short stored image: the rest reads as zeros.
        const cCustNANDData shortBlock = cCustNANDData::FromBytes(unterminated.constData(), 4700);
        QCOMPARE(shortBlock.Int(cCustNANDData::Threshold), IntAt(unterminated, 4));
        QCOMPARE(shortBlock.Int(cCustNANDData::X8), 0);
        QCOMPARE(shortBlock.IoChannel(16), 0);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestcCustNANDData)
#include "TestcCustNANDData.moc"
