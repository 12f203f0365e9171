/*
 * Checks ChannelSettingEdit, which takes a label record, changes a copy of it and hands that out
 * through Copy. A slot builds a label, opens an edit with an optional kind memory, the device's
 * channel and pod counts, the pod B switch and the decoder names, and then calls what the popup's
 * controls would call. Many of the changing calls return a bool telling whether the change is to
 * be reported, which is not the same as whether the copy changed. Channels from 4096 on are
 * oscilloscope channels, and choosing one changes the label's kind. No state is shared between
 * slots.
 */
#include "TestSuites.h"

#include "lapage/core/ChannelSettingEdit.h"
#include "waveform/core/WaveformLabels.h"

#include <QtTest>

#include <cstring>

namespace {

// strncpy never writes the field's last byte here, so a long name's terminator relies on a new
// ChInfoCopy starting zeroed. Decoder index -1 stands for no decoder.
ChInfoCopy Label(int kind, const std::vector<qint32> &channels, const char *name = "L")
{
    ChInfoCopy label;
    std::strncpy(label.info.szLabelName, name, sizeof label.info.szLabelName - 1);
    label.info.iLabelType = kind;
    label.info.iDecodeIdx = -1;
    label.SetChannels(channels);
    return label;
}

// Copies the entries out of the record's bare pointer, so the result stays valid when the edit
// replaces its list.
QVector<int> Channels(const CHINFO &record)
{
    return QVector<int>(record.piChList, record.piChList + record.iChCount);
}

// Combo position 0 means no decoder, so a name's position is its index here plus one: MIPI SPMI is
// index 1 and position 2.
const QStringList kDecoders = {QStringLiteral("I2C"), QStringLiteral("MIPI SPMI")};

} // namespace

// The popup's rules on its copy: the channel menu per pod, kind changes with
// and without the kind memory, names and decoder names in their fields, the
// oscilloscope dials and the texts the controls show.
class TestChannelSettingEdit : public QObject
{
    Q_OBJECT

private slots:
    void channelMenu_data();
    void channelMenu();
    void kindChanges_data();
    void kindChanges();
    void oscilloscopeChannel();
    void namesFitTheirFields_data();
    void namesFitTheirFields();
    void decoders();
    void dialTexts_data();
    void dialTexts();
    void controlTexts();
};

void TestChannelSettingEdit::channelMenu_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("podB");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("lastPodEntries");
    QTest::addColumn<int>("lastPodFirstChannel");
    // The pod B switch leaves a single pod titled POD B, yet its entries start at channel 0, not
    // 32.
    QTest::newRow("pod B on 64 channels") << 64 << true << QStringList{"POD B", "DSO"} << 32 << 0;
    QTest::newRow("64 channels") << 64 << false << QStringList{"POD A", "POD B", "DSO"} << 32 << 32;
    QTest::newRow("128 channels") << 128 << false << QStringList{"POD A", "POD B", "POD C", "POD D", "DSO"} << 32
                                  << 96;
    // Here the pod count passed in is 16 / 32 = 0, and the menu must still offer one pod with 16
    // entries.
    QTest::newRow("16 channels") << 16 << false << QStringList{"POD A", "DSO"} << 16 << 0;
    // With no pods the oscilloscope group is the whole menu, so the last two columns describe that
    // group.
    QTest::newRow("no channels") << 0 << false << QStringList{"DSO"} << 4 << 4096;
}

void TestChannelSettingEdit::channelMenu()
{
    QFETCH(int, total);
    QFETCH(bool, podB);
    QFETCH(QStringList, titles);
    QFETCH(int, lastPodEntries);
    QFETCH(int, lastPodFirstChannel);
    ChInfoCopy label = Label(LABEL_CHANNEL, {0});
    ChannelSettingEdit edit(label.info, nullptr, total, total / 32, podB, {});
    const auto menu = edit.ChannelMenu();
    QStringList seen;
    for (const auto &group : menu)
        seen << group.title;
    QCOMPARE(seen, titles);
    // The oscilloscope group closes the menu, so the last pod is the one before it. A menu of one
    // group has no pod, and the group itself is taken.
    const auto &lastPod = menu.size() > 1 ? menu[menu.size() - 2] : menu.last();
    QCOMPARE(lastPod.texts.size(), lastPodEntries);
    QCOMPARE(lastPod.channels.first(), lastPodFirstChannel);
    if (lastPod.title.startsWith(QLatin1String("POD"))) {
        QCOMPARE(lastPod.texts.first(), QStringLiteral("CH 0"));
        // Texts count within the pod while the channels count across the device: on 128 channels
        // the last pod runs from CH 0 to CH 31 for channels 96 to 127.
        QCOMPARE(lastPod.texts.last(), QStringLiteral("CH %1").arg(lastPodEntries - 1));
    }
    const auto &dso = menu.last();
    QCOMPARE(dso.texts, (QStringList{"DSO CH 1", "DSO CH 2", "DSO CH 3", "DSO CH 4"}));
    QCOMPARE(dso.channels, (QVector<int>{4096, 4097, 4098, 4099}));
}

void TestChannelSettingEdit::kindChanges_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<bool>("withMemory");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QVector<int>>("result");
    QTest::addColumn<int>("resultKind");
    const QVector<int> group8{10, 11, 12, 13, 14, 15, 16, 17};
    // A group made without a memory gets eight channels counting up from the label's first one,
    // wrapping at the device's 64. The constants are cast to int because QTest requires a value's
    // type to match its column.
    QTest::newRow("signal on 60 to a group wraps at 64")
        << int(LABEL_CHANNEL) << QVector<int>{60} << false << int(LABEL_BUS) << true
        << QVector<int>{60, 61, 62, 63, 0, 1, 2, 3} << int(LABEL_BUS);
    QTest::newRow("group to a signal keeps its first channel")
        << int(LABEL_BUS) << group8 << false << int(LABEL_CHANNEL) << true << QVector<int>{10} << int(LABEL_CHANNEL);
    // A label with no channels has no first one to keep, so channel 7 takes its place, and a group
    // counts up from there to 14.
    QTest::newRow("label without channels to a signal") << int(LABEL_BUS) << QVector<int>{} << false
                                                       << int(LABEL_CHANNEL) << true << QVector<int>{7}
                                                       << int(LABEL_CHANNEL);
    QTest::newRow("label without channels to a group") << int(LABEL_CHANNEL) << QVector<int>{} << false
                                                      << int(LABEL_BUS) << true
                                                      << QVector<int>{7, 8, 9, 10, 11, 12, 13, 14} << int(LABEL_BUS);
    // With a memory, the remembered channels win over those derived from the current label: 33
    // here, not the group's first channel 10.
    QTest::newRow("remembered signal") << int(LABEL_BUS) << group8 << true << int(LABEL_CHANNEL) << true
                                       << QVector<int>{33} << int(LABEL_CHANNEL);
    // The remembered three channels come back as they are, not filled up to eight. Without the
    // memory, channel 5 would give 5 to 12.
    QTest::newRow("remembered group") << int(LABEL_CHANNEL) << QVector<int>{5} << true << int(LABEL_BUS) << true
                                      << QVector<int>{40, 41, 42} << int(LABEL_BUS);
    QTest::newRow("remembered decode") << int(LABEL_BUS) << group8 << true << int(LABEL_DECODE) << true
                                       << QVector<int>{2, 3} << int(LABEL_DECODE);
    QTest::newRow("group to decode without memory keeps its first channel")
        << int(LABEL_BUS) << group8 << false << int(LABEL_DECODE) << true << QVector<int>{10} << int(LABEL_DECODE);
    QTest::newRow("same kind reports nothing") << int(LABEL_BUS) << group8 << true << int(LABEL_BUS) << false
                                               << group8 << int(LABEL_BUS);
    // A label on an oscilloscope channel refuses to become a plain signal, since its channel
    // decides its kind.
    QTest::newRow("oscilloscope channel stays one") << int(LABEL_DSO) << QVector<int>{4097} << false
                                                    << int(LABEL_CHANNEL) << false << QVector<int>{4097}
                                                    << int(LABEL_DSO);
    // 200 channels are more than a group can show, and the change still reads just the first.
    QTest::newRow("a label of 200 channels to a signal") << int(LABEL_BUS) << QVector<int>(200, 9) << false
                                                         << int(LABEL_CHANNEL) << true << QVector<int>{9}
                                                         << int(LABEL_CHANNEL);
}

void TestChannelSettingEdit::kindChanges()
{
    QFETCH(int, kind);
    QFETCH(QVector<int>, channels);
    QFETCH(bool, withMemory);
    QFETCH(int, target);
    QFETCH(bool, reported);
    QFETCH(QVector<int>, result);
    QFETCH(int, resultKind);
    ChInfoCopy label = Label(kind, std::vector<qint32>(channels.begin(), channels.end()));
    LabelKindMemory memory;
    // The slots go by kind: 0 for the signal, 1 for the group, 2 for the decode label. They are
    // filled for every row, but the edit sees them only when the row asks for a memory.
    memory[0] = Label(LABEL_CHANNEL, {33, 34});
    memory[0].SetChannels({33});
    memory[1] = Label(LABEL_BUS, {40, 41, 42});
    memory[2] = Label(LABEL_DECODE, {2, 3});
    ChannelSettingEdit edit(label.info, withMemory ? &memory : nullptr, 64, 2, false, kDecoders);
    bool changed = false;
    if (target == LABEL_CHANNEL)
        changed = edit.ToSignal();
    else if (target == LABEL_BUS)
        changed = edit.ToGroup();
    else
        changed = edit.ToDecode(2);
    // Of these rows, the two that report nothing also leave the channels and the kind as they
    // were.
    QCOMPARE(changed, reported);
    QCOMPARE(Channels(edit.Copy()), result);
    QCOMPARE(edit.Kind(), resultKind);
    // Leaving the decode kind must clear the decoder name. For a decode label the name comes from
    // the position given to ToDecode, as the remembered label carries none.
    if (resultKind != LABEL_DECODE)
        QCOMPARE(edit.Copy().szDecodeName[0], '\0');
    else
        QCOMPARE(WaveformLabels::DecodeNameOf(edit.Copy()), QStringLiteral("MIPI SPMI"));
    // The display's record is left alone.
    QCOMPARE(label.info.iLabelType, kind);
}

void TestChannelSettingEdit::oscilloscopeChannel()
{
    ChInfoCopy label = Label(LABEL_CHANNEL, {3});
    ChannelSettingEdit edit(label.info, nullptr, 64, 2, false, {});
    QVERIFY(!edit.DsoControlsShown());
    // Choosing a channel also sets the kind: 4097 is the second oscilloscope channel, 4097 - 4096
    // + 1 = 2, and makes the label an oscilloscope one. Channel 12 further down turns it back into
    // a signal.
    QVERIFY(edit.ChooseChannel(4097));
    QCOMPARE(Channels(edit.Copy()), QVector<int>{4097});
    QCOMPARE(edit.Kind(), int(LABEL_DSO));
    QVERIFY(edit.DsoControlsShown());
    QCOMPARE(edit.ChannelButtonText(), QStringLiteral("DSO CH2"));
    QVERIFY(edit.SignalChannelEnabled());
    // The record's volts per division matches none of the dial's steps yet, which reads as -1.
    QCOMPARE(edit.VoltDivPosition(), -1);
    QVERIFY(edit.SetVoltDiv(2));
    // The value is stored in microvolts: position 2 is 5 mV, so 5000.
    QCOMPARE(edit.Copy().u64VoltPerDiv, quint64(5000));
    QCOMPARE(edit.VoltDivPosition(), 2);
    // The dial's positions run from 0 to 20. One past either end is refused and the stored value
    // stays.
    QVERIFY(!edit.SetVoltDiv(21));
    QVERIFY(!edit.SetVoltDiv(-1));
    QCOMPARE(edit.Copy().u64VoltPerDiv, quint64(5000));
    QVERIFY(edit.ChooseChannel(12));
    QCOMPARE(edit.Kind(), int(LABEL_CHANNEL));
    QCOMPARE(edit.ChannelButtonText(), QStringLiteral("12"));
    // A signal on an oscilloscope channel turns into one.
    ChInfoCopy group = Label(LABEL_BUS, {4098, 1, 2});
    ChannelSettingEdit fromGroup(group.info, nullptr, 64, 2, false, {});
    QVERIFY(fromGroup.ToSignal());
    QCOMPARE(fromGroup.Kind(), int(LABEL_DSO));
    QCOMPARE(Channels(fromGroup.Copy()), QVector<int>{4098});
}

void TestChannelSettingEdit::namesFitTheirFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("stored");
    // The field has 32 bytes, the last one for the terminator, so 31 are left for the name in
    // UTF-8.
    QTest::newRow("plain") << "DATA" << true << "DATA";
    QTest::newRow("empty keeps the old name") << "" << false << "OLD";
    QTest::newRow("32 characters to 31 bytes") << QString(32, QLatin1Char('n')) << true << QString(31, QLatin1Char('n'));
    // Two bytes each: 15 whole characters fit, never half of one.
    QTest::newRow("cut at a character boundary") << QString(20, QChar(0x00E9)) << true << QString(15, QChar(0x00E9));
    // 31 / 3 = 10 whole characters take 30 bytes, and the last free byte stays unused rather than
    // holding part of an eleventh.
    QTest::newRow("three-byte characters") << QString(12, QChar(0x6CE2)) << true << QString(10, QChar(0x6CE2));
}

void TestChannelSettingEdit::namesFitTheirFields()
{
    QFETCH(QString, name);
    QFETCH(bool, changed);
    QFETCH(QString, stored);
    ChInfoCopy label = Label(LABEL_CHANNEL, {1}, "OLD");
    ChannelSettingEdit edit(label.info, nullptr, 64, 2, false, {});
    // An empty name returns false and leaves OLD in place; a name that had to be cut still counts
    // as changed.
    QCOMPARE(edit.SetName(name), changed);
    QCOMPARE(edit.Name(), stored);
    QCOMPARE(edit.Copy().szLabelName[31], '\0');
}

void TestChannelSettingEdit::decoders()
{
    ChInfoCopy label = Label(LABEL_DECODE, {0, 1});
    // Name and index are set to the same decoder, so the record agrees with itself when the edit
    // opens on it.
    std::strcpy(label.info.szDecodeName, "MIPI SPMI");
    label.info.iDecodeIdx = 1;
    const QStringList longNames = {QStringLiteral("I2C"), QStringLiteral("A decoder named at length")};
    ChannelSettingEdit edit(label.info, nullptr, 64, 2, false, kDecoders);
    QVERIFY(!edit.LabelBecomesGroup());
    QCOMPARE(edit.DecoderComboIndex(), 2);
    QVERIFY(edit.DecoderComboEnabled());
    QVERIFY(edit.ProtocolSettingEnabled());
    QVERIFY(edit.ChooseDecoder(1));
    QCOMPARE(edit.Copy().iDecodeIdx, 0);
    QCOMPARE(WaveformLabels::DecodeNameOf(edit.Copy()), QStringLiteral("I2C"));
    // Position 0 takes the decoder away: the index goes back to -1, and with no decoder there are
    // no protocol settings to open.
    QVERIFY(edit.ChooseDecoder(0));
    QCOMPARE(edit.Copy().iDecodeIdx, -1);
    QVERIFY(!edit.ProtocolSettingEnabled());

    // The first edit worked on its own copy, so label still holds index 1 for this edit and for
    // the one without decoders below.
    ChannelSettingEdit named(label.info, nullptr, 64, 2, false, longNames);
    QVERIFY(named.ChooseDecoder(2));
    // The decoder name field is shorter than the label's: 15 bytes and the terminator, which cuts
    // the name right after "named".
    QCOMPARE(WaveformLabels::DecodeNameOf(named.Copy()), QStringLiteral("A decoder named"));
    QCOMPARE(named.Copy().szDecodeName[15], '\0');

    // A signal takes a decoder without being reported.
    ChInfoCopy signal = Label(LABEL_CHANNEL, {4});
    ChannelSettingEdit plain(signal.info, nullptr, 64, 2, false, kDecoders);
    // The false result does not mean refused, as the next line finds the decoder stored.
    QVERIFY(!plain.ChooseDecoder(1));
    QCOMPARE(plain.Copy().iDecodeIdx, 0);

    // Without decoders a decode label shows as a group.
    ChannelSettingEdit none(label.info, nullptr, 64, 2, false, {});
    QVERIFY(none.LabelBecomesGroup());
    QVERIFY(!none.HasDecoders());
    QVERIFY(!none.DecoderComboEnabled());
}

void TestChannelSettingEdit::dialTexts_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "1 mV/Div";
    QTest::newRow("2") << 2 << "5 mV/Div";
    QTest::newRow("8") << 8 << "500 mV/Div";
    QTest::newRow("9") << 9 << "1 V/Div";
    QTest::newRow("20") << 20 << "5 kV/Div";
}

void TestChannelSettingEdit::dialTexts()
{
    QFETCH(int, position);
    QFETCH(QString, text);
    // The step is looked up without a range check, so a row's position must stay within 0 to 20.
    QCOMPARE(ChannelSettingEdit::VoltDivText(ChannelSettingEdit::VoltSteps()[size_t(position)]), text);
    // Values below 1000 microvolts keep the small unit; from there on the text moves to mV, V and
    // kV.
    QCOMPARE(ChannelSettingEdit::VoltDivText(999), QStringLiteral("999 uV/Div"));
    // Offsets are kept in tenths of a division, so -15 reads -1.5, and whole divisions such as 100
    // lose the decimal.
    QCOMPARE(ChannelSettingEdit::OffsetText(-15), QStringLiteral("Offset -1.5 Div"));
    QCOMPARE(ChannelSettingEdit::OffsetText(100), QStringLiteral("Offset 10 Div"));
    QCOMPARE(ChannelSettingEdit::OffsetText(0), QStringLiteral("Offset 0 Div"));
}

void TestChannelSettingEdit::controlTexts()
{
    QCOMPARE(ChannelSettingEdit::ValueTypeText(6), QStringLiteral("Analog"));
    QCOMPARE(ChannelSettingEdit::ValueTypeText(5), QStringLiteral("Hex"));
    // A type out of range falls back to Hex instead of giving an empty text.
    QCOMPARE(ChannelSettingEdit::ValueTypeText(-1), QStringLiteral("Hex"));
    // A record stores a colour as its position in this table, so reordering the table would
    // recolour existing labels.
    QCOMPARE(ChannelSettingEdit::Colours()[2], quint32(0xED1C24));
    QCOMPARE(ChannelSettingEdit::Colours()[15], quint32(0xC8BFE7));

    // A group label's channel button shows the remembered signal's channel
    // within its pod.
    ChInfoCopy group = Label(LABEL_BUS, {0, 1, 2});
    LabelKindMemory memory;
    memory[0] = Label(LABEL_CHANNEL, {37});
    ChannelSettingEdit withSignal(group.info, &memory, 64, 2, false, {});
    // Channel 37 is the sixth of the second pod, 37 - 32 = 5 counted from 0.
    QCOMPARE(withSignal.ChannelButtonText(), QStringLiteral("CH 5"));
    QVERIFY(withSignal.BusSettingEnabled());
    QVERIFY(!withSignal.SignalChannelEnabled());
    // The signal's slot now holds a label of another kind. It must not be taken for a signal, so
    // the button stays empty, just as it does without a memory.
    memory[0] = Label(LABEL_BUS, {37});
    ChannelSettingEdit notASignal(group.info, &memory, 64, 2, false, {});
    QCOMPARE(notASignal.ChannelButtonText(), QString());
    ChannelSettingEdit noMemory(group.info, nullptr, 64, 2, false, {});
    QCOMPARE(noMemory.ChannelButtonText(), QString());
    // A position outside the colour table is still reported as a change, but what gets stored is
    // -1, not 99.
    QVERIFY(noMemory.SetColour(99));
    QCOMPARE(noMemory.Copy().iColorIdx, -1);
}

LUMIDEX_TEST_APPLESS_MAIN(TestChannelSettingEdit)
#include "TestChannelSettingEdit.moc"
