// The packet record's stream form, its cell texts and the search match.

#include "TestSuites.h"

#include "papage/core/PARecordCodec.h"
#include "papage/core/PARecordColumns.h"
#include "papage/core/PARecordMatch.h"
#include "papage/core/PARecordText.h"
#include "protocol/core/PAReportRecord.h"

#include <QtEndian>
#include <QtTest>

#include <limits>

namespace
{
// Time row, then fields: 0 text (2/1), 1 block (3/4), 2 number (6/3),
// 3 short (13/2), 4 long (8/2), 5 code (6/9), 6 run block (3/4).
PARecordColumns Columns()
{
    // The first number of a pair is the kind of value, which also gives the tag in the stream. The
    // time row is not a field, so field i is the pair at i + 1: field 3 is {13, 2}.
    PARecordColumns columns({{1, 0}, {2, 1}, {3, 4}, {6, 3}, {13, 2}, {8, 2}, {6, 9}, {3, 4}});
    // Any value but 0x21 reads as READ, so a hit on WRITE for 0x121 shows that the value was
    // reduced to its low 8 bits first.
    columns.SetCodeNames([](qint64 v) { return v == 0x21 ? QStringLiteral("WRITE") : QStringLiteral("READ"); });
    return columns;
}

// A block value carries its form in the first byte: form 5 with 0A FF is stored as 05 0A FF.
QByteArray BlockOf(int form, const QByteArray &data)
{
    return QByteArray(1, char(form)) + data;
}

// The stream form written the plain way, through a default (big-endian)
// data stream and the variant's own conversions.
QByteArray ReferenceForm(const PAReportRecord &record, const PARecordColumns &columns)
{
    // The body is the time in 8 bytes, the flags in 1, one entry for each set field and a closing
    // 0xFF. Nothing is cut here, so the form serves only for records whose body fits the 16-bit
    // length.
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << qint64(record.time) << quint8(record.flags);
    for (int i = 0; i < columns.FieldCount(); ++i) {
        const QVariant &value = record.values[i];
        // An unset field leaves no trace in the stream; the index in each entry tells the reader
        // which fields are there.
        if (!value.isValid())
            continue;
        int tag = columns.ValueKind(i) & 0xFF;
        const bool block = tag == 2 || tag == 3 || tag == 12;
        const bool text = value.type() == QVariant::String;
        // A text or byte array in a number column takes the tag of what it holds instead of the
        // column's, so its bytes are not turned into a number.
        if (!block && text)
            tag = 2;
        else if (!block && value.type() == QVariant::ByteArray)
            tag = 3;
        out << quint8(tag) << quint8(i);
        if (tag == 2 || tag == 3 || tag == 12) {
            const QByteArray bytes = text ? value.toString().toLatin1() : value.toByteArray();
            // The count is written twice when there are bytes, as a count of its own and as the
            // length in front of the data; an empty value has only the first, four zero bytes.
            out << qint32(bytes.size());
            if (!bytes.isEmpty()) {
                out << quint32(bytes.size());
                out.writeRawData(bytes.constData(), bytes.size());
            }
        } else if (tag == 6 || tag == 13) {
            // These two tags keep the low 16 bits only: -123456 is 0xFFFE1DC0 and is written as 1D
            // C0.
            out << qint16(value.toInt());
        } else if (tag == 1 || tag == 4 || tag == 5 || (tag >= 7 && tag <= 11)) {
            out << qint64(value.toLongLong());
        }
    }
    // The end mark stands where the next entry's tag would be.
    out << quint8(0xFF);
    QByteArray form(2, '\0');
    // The length is little-endian, unlike the numbers in the body, and does not count its own two
    // bytes: a body of 10 bytes gives 0A 00 and 12 bytes in all.
    qToLittleEndian(quint16(body.size()), form.data());
    return form + body;
}
} // namespace

// Serialize is held against ReferenceForm byte by byte, and Deserialize against round trips,
// records cut at the length limit and damaged bytes. The last tests take the same kinds of values
// on to the cell texts and the search. The tests share only the columns and helpers above, and
// each makes its own records.
class TestPARecordCodec : public QObject
{
    Q_OBJECT

private slots:
    // With no field set there remain 2 bytes of length, 8 of time, 1 of flags and the end mark, 12
    // in all; the stored length is 10.
    void emptyRecordIsTwelveBytes()
    {
        PAReportRecord record;
        record.time = -1;
        record.flags = 1;
        QByteArray bytes;
        QCOMPARE(PARecordCodec::Serialize(record, Columns(), &bytes), 12);
        QCOMPARE(bytes.size(), 12);
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData()), quint16(10));
        QCOMPARE(quint8(bytes[10]), quint8(1));
        QCOMPARE(quint8(bytes[11]), quint8(0xFF));
    }

    void textFieldForm()
    {
        PAReportRecord record;
        record.values[0] = QStringLiteral("AB");
        QByteArray bytes;
        PARecordCodec::Serialize(record, Columns(), &bytes);
        // Tag 02, field 00, the count 2 twice, then the two characters.
        const QByteArray entry = QByteArray::fromHex("0200" "00000002" "00000002") + "AB";
        // The first entry starts at 11, behind 2 bytes of length, 8 of time and 1 of flags.
        QCOMPARE(bytes.mid(11, entry.size()), entry);
        PAReportRecord back;
        QCOMPARE(PARecordCodec::Deserialize(&back, Columns(), bytes.constData(), bytes.size(), nullptr),
                 bytes.size());
        // The stream does not tell a QString from bytes, so a text comes back as a byte array and
        // readers must not expect a string.
        QCOMPARE(back.values[0].type(), QVariant::ByteArray);
        QCOMPARE(back.values[0].toByteArray(), QByteArray("AB"));
    }

    void valueTypesKeepTheirForm_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        // Field 0 text, 1 block, 2 and 5 short (6), 3 short (13), 4 long (8).
        const qint64 big = Q_INT64_C(0x123456789A);
        const struct
        {
            const char *name;
            QVariant value;
        } values[] = {
            {"int", QVariant(-123456)},
            {"uint", QVariant(uint(0xFFFFFFF0u))},
            {"qint64", QVariant(-big)},
            {"lowest qint64", QVariant(std::numeric_limits<qint64>::min())},
            {"zero", QVariant(0)},
            {"quint64", QVariant(quint64(0xFEDCBA9876543210ull))},
            {"double", QVariant(2.75)},
            {"bool", QVariant(true)},
            {"Latin-1 text", QVariant(QStringLiteral("caf\u00e9"))},
            {"text beyond Latin-1", QVariant(QStringLiteral("a\u20acb"))},
            {"empty text", QVariant(QString())},
            // Long enough for the eight-unit steps and a tail; units with a
            // high byte (0x100, 0x20AC, 0xFF41) inside the steps.
            {"long Latin-1 text", QVariant(QStringLiteral("Arc power level = 144 \u00ff\u00e9"))},
            {"long text beyond Latin-1",
             QVariant(QStringLiteral("ab\u0100cdefg\u20achijklmn\uff41opq") + QChar(0x00FF))},
            {"bytes", QVariant(QByteArray("\x02\xA0\x00\x01", 4))},
            {"empty bytes", QVariant(QByteArray())},
        };
        // Every value goes into every one of these fields, also where the types do not fit, since
        // the conversion depends on both. Field 6 is left out because its column is the same as
        // field 1's.
        for (int field : {0, 1, 2, 3, 4, 5}) {
            for (const auto &v : values)
                QTest::addRow("field %d, %s", field, v.name) << field << v.value;
        }
    }

    void valueTypesKeepTheirForm()
    {
        QFETCH(int, field);
        QFETCH(QVariant, value);
        PAReportRecord record;
        record.time = -Q_INT64_C(987654321012);
        record.flags = 0x9E;
        record.values[field] = value;
        // A neighbour field, so an entry's length is checked by the next one.
        record.values[field == 4 ? 3 : 4] = 77;
        // The form is appended after what the buffer holds.
        QByteArray bytes("held");
        // The returned size counts the appended record only, not the four bytes already held.
        const int size = PARecordCodec::Serialize(record, Columns(), &bytes);
        const QByteArray expected = ReferenceForm(record, Columns());
        QCOMPARE(bytes.left(4), QByteArray("held"));
        // As hex text with blanks, a failure shows which byte differs.
        QCOMPARE(bytes.mid(4).toHex(' '), expected.toHex(' '));
        QCOMPARE(size, expected.size());
    }

    void roundTrip()
    {
        PAReportRecord record;
        record.time = 3723004005006000;
        record.flags = 0xA3;
        record.values[0] = QStringLiteral("hello");
        record.values[1] = BlockOf(2, QByteArray::fromHex("A0B103"));
        record.values[2] = 0x0341;
        record.values[3] = 0xFFFE; // an unsigned 16-bit value
        record.values[4] = qint64(-5);
        record.values[6] = QByteArray(); // empty block reads back empty
        QByteArray bytes;
        PARecordCodec::Serialize(record, Columns(), &bytes);
        // A second record goes behind the first in the same buffer; the first read must return
        // exactly the length that leads to it.
        PAReportRecord other;
        other.time = 1;
        PARecordCodec::Serialize(other, Columns(), &bytes);

        PAReportRecord back;
        const int used = PARecordCodec::Deserialize(&back, Columns(), bytes.constData(), bytes.size(), nullptr);
        QVERIFY(used > 0);
        QCOMPARE(back.time, record.time);
        QCOMPARE(back.flags, record.flags);
        QCOMPARE(back.values[0].toByteArray(), QByteArray("hello"));
        QCOMPARE(back.values[1].toByteArray(), record.values[1].toByteArray());
        QCOMPARE(back.values[2].toInt(), 0x0341);
        // The two bytes FF FE are read as unsigned in this column, giving 65534 and not -2.
        QCOMPARE(back.values[3].toInt(), 0xFFFE);
        QCOMPARE(back.values[4].toLongLong(), qint64(-5));
        QVERIFY(!back.values[5].isValid());
        // The empty block does have an entry in the stream, but reading leaves the field unset, so
        // empty and unset cannot be told apart afterwards.
        QVERIFY(!back.values[6].isValid());
        // The same object is filled again, and its time must now be the second record's.
        QCOMPARE(PARecordCodec::Deserialize(&back, Columns(), bytes.constData() + used, bytes.size() - used, nullptr),
                 bytes.size() - used);
        QCOMPARE(back.time, qint64(1));
    }

    // A note such as "*** Capture Started" can stand in a column meant for numbers; the tag in the
    // stream, not the column, decides how it is read back.
    void textsAndBlocksInNumericColumnsKeepTheirBytes()
    {
        PAReportRecord note;
        note.time = -1;
        note.values[5] = QStringLiteral("*** Capture Started"); // a code column
        note.values[4] = QByteArray("\x05\x01\x02", 3);        // a 64-bit column
        QByteArray bytes;
        PARecordCodec::Serialize(note, Columns(), &bytes);
        PAReportRecord back;
        QVERIFY(PARecordCodec::Deserialize(&back, Columns(), bytes.constData(), bytes.size(), nullptr) > 0);
        QCOMPARE(back.values[5].toByteArray(), QByteArray("*** Capture Started"));
        QCOMPARE(back.values[4].toByteArray(), QByteArray("\x05\x01\x02", 3));
    }

    void longBodyIsCut()
    {
        // 70,000 bytes do not fit a length word of 16 bits. The block is shortened, and the stored
        // length must agree with what was really written so that the record can still be read.
        PAReportRecord record;
        record.values[1] = QByteArray(70000, 'x');
        record.values[2] = 7;
        QByteArray bytes;
        const int size = PARecordCodec::Serialize(record, Columns(), &bytes);
        QVERIFY(size <= PARecordCodec::kMaxBody + 2);
        QCOMPARE(int(qFromLittleEndian<quint16>(bytes.constData())), size - 2);
        PAReportRecord back;
        QCOMPARE(PARecordCodec::Deserialize(&back, Columns(), bytes.constData(), bytes.size(), nullptr), size);
        QVERIFY(back.values[1].toByteArray().size() > 60000);
        QVERIFY(back.values[1].toByteArray().size() < 70000);
    }

    void textLengthsAroundTheSteps_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("wide"); // index of a unit beyond Latin-1, -1 none
        // The Latin-1 step takes eight units, then four, then single ones,
        // and writes its last step over the last units again.
        for (int length : {0, 1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 31, 40}) {
            QTest::addRow("%d units", length) << length << -1;
            // An empty text has no unit to make wide. With one unit, first and last are the same
            // text under two names.
            if (length > 0) {
                QTest::addRow("%d units, first wide", length) << length << 0;
                QTest::addRow("%d units, last wide", length) << length << length - 1;
            }
        }
    }

    void textLengthsAroundTheSteps()
    {
        QFETCH(int, length);
        QFETCH(int, wide);
        QString text;
        // Odd places hold a character above 0x7F and even places a plain letter, so a step of four
        // or eight units meets both.
        for (int i = 0; i < length; ++i)
            text += i == wide ? QChar(0x20AC) : QChar(i % 2 ? 0x00E9 : 'a' + i % 26);
        // The text as the last entry of one record and inside the next: what
        // the step writes past a text is overwritten by what follows, and
        // never shows in the buffer's size.
        PAReportRecord last;
        last.time = 11;
        last.values[4] = 5;
        // Field 6 is the last column, so only the end mark follows this text.
        last.values[6] = text;
        PAReportRecord inside;
        inside.time = 12;
        // In field 0 the text is followed by the block's entry, which would be damaged if the
        // text's step wrote too far and was not overwritten.
        inside.values[0] = text;
        inside.values[1] = QByteArray("\x04\xAA", 2);
        QByteArray bytes;
        QCOMPARE(PARecordCodec::Serialize(last, Columns(), &bytes), ReferenceForm(last, Columns()).size());
        PARecordCodec::Serialize(inside, Columns(), &bytes);
        const QByteArray expected = ReferenceForm(last, Columns()) + ReferenceForm(inside, Columns());
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    }

    void sharedBufferKeepsItsBytes()
    {
        // The room is made in the caller's buffer; a copy that shares it
        // keeps what it held.
        QByteArray bytes("held");
        // 131,072 bytes are more than a record can take, so there is no need to grow the buffer;
        // the write must still separate it from the copy that shares it.
        bytes.reserve(1 << 17);
        const QByteArray copy = bytes;
        PAReportRecord record;
        record.values[0] = QStringLiteral("a text of some length");
        PARecordCodec::Serialize(record, Columns(), &bytes);
        QCOMPARE(copy, QByteArray("held"));
        QCOMPARE(bytes.mid(4), ReferenceForm(record, Columns()));
    }

    void cutAtTheLengthLimit_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("keptBlock");
        QTest::addColumn<bool>("keptShort");
        // Body: time and flags 9, the block's entry 10 + bytes, the short's
        // entry 4, the terminator 1; at most 65,535.
        QTest::newRow("block fills the body") << 65515 << 65515 << false;
        // One byte more would make 65,536; the block loses that byte, and the short is left out
        // again.
        QTest::newRow("block one byte over") << 65516 << 65515 << false;
        QTest::newRow("block far over") << 200000 << 65515 << false;
        // 9 + 10 + 65,511 + 4 + 1 is again 65,535, this time with the short in it.
        QTest::newRow("short fills the body") << 65511 << 65511 << true;
        // The block is kept whole, but the short would bring the body to 65,536. A number is
        // dropped as a whole, not cut, and the body ends at 65,532.
        QTest::newRow("short one byte over") << 65512 << 65512 << false;
    }

    void cutAtTheLengthLimit()
    {
        QFETCH(int, blockSize);
        QFETCH(int, keptBlock);
        QFETCH(bool, keptShort);
        PAReportRecord record;
        record.values[1] = QByteArray(blockSize, 'x');
        record.values[2] = 7;
        QByteArray bytes("held");
        const int size = PARecordCodec::Serialize(record, Columns(), &bytes);
        QCOMPARE(bytes.size(), 4 + size);
        // The length word stands behind the four bytes held before.
        const int body = qFromLittleEndian<quint16>(bytes.constData() + 4);
        QCOMPARE(body, size - 2);
        QCOMPARE(body, 9 + 10 + keptBlock + (keptShort ? 4 : 0) + 1);
        PAReportRecord back;
        QCOMPARE(PARecordCodec::Deserialize(&back, Columns(), bytes.constData() + 4, size, nullptr), size);
        QCOMPARE(back.values[1].toByteArray(), QByteArray(keptBlock, 'x'));
        QCOMPARE(back.values[2].isValid(), keptShort);
    }

    void fieldsMakeTheRecordsForm_data()
    {
        using Field = PARecordCodec::Field;
        // The type says in which shape the value is handed over; the tag in the stream still
        // follows from the column and the value, as in the rows that put a text or bytes into a
        // number column.
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        static const QByteArray latin1("caf\xe9 au lait, long enough for steps");
        static const QString wide = QStringLiteral("ab\u20accdefgh\u00e9ijk");
        static const QByteArray block("\x02\xA0\x00\x01", 4);
        QTest::newRow("Latin-1 text") << 0 << QVariant(QString::fromLatin1(latin1)) << int(Field::Text);
        QTest::newRow("UTF-16 text") << 0 << QVariant(wide) << int(Field::Utf16);
        QTest::newRow("UTF-16 text in a short column") << 2 << QVariant(wide) << int(Field::Utf16);
        QTest::newRow("empty text") << 0 << QVariant(QString("")) << int(Field::Utf16);
        QTest::newRow("bytes") << 1 << QVariant(block) << int(Field::Bytes);
        QTest::newRow("empty bytes") << 1 << QVariant(QByteArray("")) << int(Field::Bytes);
        QTest::newRow("bytes in a long column") << 4 << QVariant(block) << int(Field::Bytes);
        // The cut at the length limit must fall at the same byte on both ways of writing.
        QTest::newRow("long block is cut") << 1 << QVariant(QByteArray(70000, 'y')) << int(Field::Bytes);
        QTest::newRow("short") << 3 << QVariant(0xFFFE) << int(Field::Number);
        QTest::newRow("code") << 5 << QVariant(0x21) << int(Field::Number);
        QTest::newRow("long") << 4 << QVariant(Q_INT64_C(-0x123456789A)) << int(Field::Number);
    }

    void fieldsMakeTheRecordsForm()
    {
        // A page load hands over fields without variants; its bytes must be
        // the record's as the store writes them.
        using Field = PARecordCodec::Field;
        QFETCH(int, field);
        QFETCH(QVariant, value);
        QFETCH(int, type);
        PAReportRecord record;
        record.time = 42;
        record.flags = 0x15;
        record.values[field] = value;
        // A second field behind the tested one, so that a wrong entry length shifts bytes that are
        // compared.
        record.values[field == 6 ? 5 : 6] = QByteArray("\x05\x01", 2);
        Field fields[PAReportRecord::kFieldCount];
        QByteArray latin1;
        // Fields without a value keep their default state, which must be written as nothing, like
        // an unset variant.
        for (int i = 0; i < PAReportRecord::kFieldCount; ++i) {
            const QVariant &v = record.values[i];
            if (!v.isValid())
                continue;
            Field &f = fields[i];
            // Only the tested field takes the row's type; the other one set is a block.
            const int kind = i == field ? type : int(Field::Bytes);
            f.type = Field::Type(kind);
            if (kind == Field::Number) {
                f.number = v.toLongLong();
            } else if (kind == Field::Text) {
                // The array is declared outside the loop because the field holds only a pointer
                // into it, which must stay valid until SerializeFields has run.
                latin1 = v.toString().toLatin1();
                f.data = latin1.constData();
                f.size = latin1.size();
            } else if (kind == Field::Utf16) {
                // The pointer leads into the string inside the record's variant, so the record
                // must stay unchanged until the fields are written.
                f.data = reinterpret_cast<const char *>(static_cast<const QString *>(v.constData())->utf16());
                // The size counts UTF-16 units, not bytes: the wide text has 13 units in 26 bytes.
                f.size = v.toString().size();
            } else {
                // A reference to the variant's own array, not a copy that would end with this
                // block and leave the pointer dangling.
                const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
                f.data = b.constData();
                f.size = b.size();
            }
        }
        QByteArray expected;
        PARecordCodec::Serialize(record, Columns(), &expected);
        QByteArray bytes;
        // Both ways get the same columns, time and flags, so a difference can come only from how
        // the fields are handed over.
        const int size = PARecordCodec::SerializeFields(record.time, record.flags, fields,
                                                        PAReportRecord::kFieldCount, Columns(), &bytes);
        QCOMPARE(size, expected.size());
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    }

    void damagedForms_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A time of 0 and flags of 0, nine bytes; the rows add one broken entry behind them.
        const QByteArray head = QByteArray::fromHex("0000000000000000" "00");
        auto framed = [&](const QByteArray &body) {
            // The length word is made to fit the body, so these rows are refused for what is
            // inside and not for their length.
            QByteArray out(2, 0);
            qToLittleEndian(quint16(body.size()), out.data());
            return out + body;
        };
        QTest::newRow("length word cut") << QByteArray(1, 0);
        // 20 00 is little-endian for 32 bytes, but only nine follow.
        QTest::newRow("length past data") << QByteArray::fromHex("2000") + head;
        // Four bytes cannot hold the eight of the time.
        QTest::newRow("length below time") << framed(QByteArray(4, 0));
        // The columns have the fields 0 to 6, so index 9 has no column.
        QTest::newRow("field index past columns") << framed(head + QByteArray::fromHex("0609" "0001" "FF"));
        QTest::newRow("field index past twelve") << framed(head + QByteArray::fromHex("0620" "0001" "FF"));
        // The count claims 0x40, 64 bytes, where only the end mark is left.
        QTest::newRow("count past body") << framed(head + QByteArray::fromHex("0200" "00000040" "00000040" "FF"));
        // Read as a signed number, FFFFFFFF is -1.
        QTest::newRow("negative count") << framed(head + QByteArray::fromHex("0200" "FFFFFFFF" "FF"));
        // Two bytes do follow, so either count would fit the data; only their disagreement gives
        // the damage away.
        QTest::newRow("counts differ") << framed(head + QByteArray::fromHex("0200" "00000001" "00000002" "41FF"));
        // The tag needs two bytes and one is left; in the next row eight are needed and three are
        // left.
        QTest::newRow("short value cut") << framed(head + QByteArray::fromHex("0602" "00"));
        QTest::newRow("long value cut") << framed(head + QByteArray::fromHex("0804" "000000"));
    }
    void damagedForms()
    {
        QFETCH(QByteArray, bytes);
        PAReportRecord record;
        // The time is set beforehand so that the last comparison proves the record is cleared on
        // failure and keeps neither old nor half-read values.
        record.time = 99;
        QString error;
        QCOMPARE(PARecordCodec::Deserialize(&record, Columns(), bytes.constData(), bytes.size(), &error), -1);
        QVERIFY(!error.isEmpty());
        QCOMPARE(record, PAReportRecord());
    }

    void cellTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        using namespace PARecordText;
        // Times are in picoseconds: this is 3723.004005006 s, shown as hours, minutes and seconds,
        // then milli-, micro- and nanoseconds in groups of three.
        QTest::newRow("timestamp h") << TimestampText(3723004005006000) << "1:02:03.004.005.006";
        // 3,500,000 ps is 3.5 us, so the groups are 000, 003 and 500; hours and minutes are left
        // out when there are none.
        QTest::newRow("timestamp s") << TimestampText(3500000) << "0.000.003.500";
        QTest::newRow("timestamp m") << TimestampText(61000000000000) << "1:01.000.000.000";
        QTest::newRow("delta equal") << DeltaText(5, 5) << " 0.00ns";
        // 1,234,567 ps is 1.23 us: the unit follows the size of the difference, with two decimals.
        QTest::newRow("delta us") << DeltaText(0, 1234567) << " 1.23us";
        QTest::newRow("delta s") << DeltaText(0, 2500000000000) << " 2.50s";
        // An earlier time of -1, as notes have it, gives no real difference and shows 0; a time
        // that runs backwards gives an empty text.
        QTest::newRow("delta after note") << DeltaText(-1, 100) << " 0";
        QTest::newRow("delta backwards") << DeltaText(100, 5) << "";
        // The low byte 41 is the value, and the high byte 03 gives the signs put round it, here
        // "[" and "*".
        const Number n = SplitNumber(0x0341, 3);
        QTest::newRow("decorated kind 3") << Decorate(NumberText(n.value, 6, true), n.decoration) << "[41*";
        // Only the low 16 bits are shown: 0512ABCD becomes ABCD.
        QTest::newRow("kind 5") << NumberText(SplitNumber(0x0512ABCD, 5).value, 7, true) << "ABCD";
        QTest::newRow("kind 13 char") << NumberText(0x41, 13, true) << "A";
        QTest::newRow("kind 11") << NumberText(0xBEEF1, 11, true) << "BEEF1";
        // The limit is 8 bytes: a ninth is replaced by dots, while exactly eight end in a blank,
        // as the next row shows.
        QTest::newRow("nine bytes") << HexList(SplitBlock(BlockOf(1, QByteArray::fromHex("010203040506070809"))), 8)
                                    << "01 02 03 04 05 06 07 08...";
        QTest::newRow("eight bytes") << HexList(SplitBlock(BlockOf(1, QByteArray::fromHex("0102030405060708"))), 8)
                                     << "01 02 03 04 05 06 07 08 ";
        // In this form the second half of the data decorates the first: 03 puts "[" and "*" round
        // A0, and 04 puts "]" behind B1.
        QTest::newRow("form 2") << HexList(SplitBlock(BlockOf(2, QByteArray::fromHex("A0B10304"))), 8)
                                << "[A0* B1] ";
        // This form is written as one run, without blanks and in capitals.
        QTest::newRow("form 5") << HexRun(SplitBlock(BlockOf(5, QByteArray::fromHex("0aff"))).data) << "0AFF";
    }
    void cellTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void matches_data()
    {
        // The number counts from 1, so 3 means values[2]; 0 searches all fields.
        QTest::addColumn<int>("fieldNumber");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("text ignores case") << 1 << "ELL" << true;
        QTest::newRow("text absent") << 1 << "xyz" << false;
        // Block bytes are compared by case with their text in capitals, so "a0" misses where "A0"
        // hits; the blanks between the bytes count too, as in the "A0B" row.
        QTest::newRow("block lower case") << 2 << "a0" << false;
        QTest::newRow("block upper") << 2 << "A0" << true;
        QTest::newRow("block two bytes") << 2 << "A0 B" << true;
        QTest::newRow("block no blank") << 2 << "A0B" << false;
        QTest::newRow("decorated number") << 3 << "[41" << true;
        // This column is searched in its decimal text: 0xFFFE is found as 65534.
        QTest::newRow("decimal short") << 4 << "65534" << true;
        QTest::newRow("code name") << 6 << "writ" << true;
        // Unlike the spaced block above, a run block is found in small letters too.
        QTest::newRow("run block") << 7 << "0aff" << true;
        // Number 5 is values[4], which the test leaves unset, and an unset field does not match.
        QTest::newRow("empty field") << 5 << "0" << false;
        QTest::newRow("all fields") << 0 << "A0 " << true;
        // An empty search text finds nothing, though an empty string is contained in every text.
        QTest::newRow("all fields empty text") << 0 << "" << false;
        QTest::newRow("all fields none") << 0 << "zzz" << false;
    }
    void matches()
    {
        QFETCH(int, fieldNumber);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        PAReportRecord record;
        record.time = -1;
        record.values[0] = QByteArray("hello");
        record.values[1] = BlockOf(1, QByteArray::fromHex("A0B1"));
        record.values[2] = 0x0341;
        record.values[3] = 0xFFFE;
        record.values[5] = 0x121; // low 8 bits name "WRITE"
        record.values[6] = BlockOf(5, QByteArray::fromHex("0aff"));
        // MakePattern takes the text and the field number once; RecordMatches then needs the
        // columns to turn each value into the text that is searched.
        QCOMPARE(PARecordMatch::RecordMatches(record, PARecordMatch::MakePattern(text, fieldNumber), Columns()),
                 expected);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestPARecordCodec)
#include "TestPARecordCodec.moc"
