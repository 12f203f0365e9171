/*
 * Works the cursor tool as a user would: it picks entries, types values, presses buttons and
 * watches the five request signals. Rig supplies a waveform area with four labels and a tool
 * attached to it, and the widgets are reached by object name through Control. A press either sends
 * one request or colours the field it could not read. Group presses also depend on state kept
 * between presses, which a cursor move reported by the area resets.
 */
#include "TestSuites.h"

#include "page/ui/LaCursorMove.h"
#include "waveform/core/ChInfoCopy.h"
#include "waveform/ui/WaveformArea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

#include <cstring>

namespace {

// An area with a clock, an 8-channel bus, an oscilloscope trace and a
// decoder label; the tool attached to it.
struct Rig
{
    // Area and tool are created with host as their parent, so they go away with it and are not
    // deleted here.
    Rig()
    {
        area = new WaveformArea(false, 64, 2, &host);
        // The order of these calls fixes the label indices the tests expect: CLK 0, DATA 1, DSO
        // CH1 2 and BUS_I2C 3.
        Add("CLK", LABEL_CHANNEL, {8});
        Add("DATA", LABEL_BUS, {0, 1, 2, 3, 4, 5, 6, 7});
        Add("DSO CH1", LABEL_DSO, {4096});
        Add("BUS_I2C", LABEL_DECODE, {10, 11});
        tool = new LaCursorMove(&host);
        // Attached after the labels are in, so the tool must fill its lists from what the area
        // already holds.
        tool->SetWaveformArea(area);
    }
    void Add(const char *name, int kind, std::vector<qint32> channels)
    {
        ChInfoCopy label;
        std::strcpy(label.info.szLabelName, name);
        label.info.iLabelType = kind;
        label.info.iHeight = 30;
        label.info.iDecodeIdx = -1;
        label.SetChannels(std::move(channels));
        area->onAddLabel(&label.info);
    }
    // Shorthand for a lookup by widget type and object name; the page stack is found under an
    // empty name.
    template <typename T> T *C(const char *name) { return tool->Control<T>(name); }
    void Choose(const char *combo, const QString &text)
    {
        QComboBox *c = C<QComboBox>(combo);
        // A text that is not in the list gives index -1, which leaves the box with no selection,
        // so the texts must match the form exactly.
        c->setCurrentIndex(c->findText(text));
    }

    QWidget host;
    WaveformArea *area = nullptr;
    LaCursorMove *tool = nullptr;
};

QStringList Items(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The whole style sheet of a refused field. A field in order has an empty one, so both states can
// be compared as text.
const char kRed[] = "background-color: rgb(255, 0, 0);";

} // namespace

// The cursor tool as a widget: its form, the lists it fills from the area,
// the request each press sends (or the red field instead), and the cursors
// a group press moves.
class TestLaCursorMove : public QObject
{
    Q_OBJECT

private slots:
    void builtAsTheFormSays();
    void listsFollowTheArea();
    void pressesSendTheirRequest_data();
    void pressesSendTheirRequest();
    void groupPressesFromXThenZ();
    void conditionRow();
};

void TestLaCursorMove::builtAsTheFormSays()
{
    // Without an area there is nothing to search, so the tool starts out disabled.
    LaCursorMove tool;
    QVERIFY(!tool.isEnabled());
    QCOMPARE(Items(tool.Control<QComboBox>("cbMoveType")),
             (QStringList{"By Edge", "By Time", "By Value Match", "Search Pulse Width"}));
    QComboBox *edges = tool.Control<QComboBox>("cbEdgeCount");
    // The count is stored as item data apart from the shown text. The current entry, x 8, is the 8
    // that the edge request sends later.
    QCOMPARE(edges->count(), 13);
    QCOMPARE(edges->currentText(), QStringLiteral("x 8"));
    QCOMPARE(edges->itemData(12).toInt(), 4096);
    QCOMPARE(Items(tool.Control<QComboBox>("cbEdgeSelect")), (QStringList{"Rising", "Falling", "Changing"}));
    QCOMPARE(tool.Control<QComboBox>("cbTimeUnit")->currentText(), QStringLiteral("us"));
    QCOMPARE(tool.Control<QLineEdit>("edTimePeriod")->text(), QStringLiteral("10"));
    QCOMPARE(tool.Control<QLineEdit>("edValueMatch")->text(), QStringLiteral("XXh"));
    QCOMPARE(tool.Control<QComboBox>("cbTimeCondition")->count(), 8);
    QSpinBox *count = tool.Control<QSpinBox>("spCursorCount");
    QCOMPARE(count->value(), 3);
    // text() includes the words around the number, so this checks the prefix and suffix as well as
    // the value.
    QCOMPARE(count->text(), QStringLiteral("Move x 3 Cursor(s)"));
    QCOMPARE(tool.CursorMenu()->actions().size(), 26);
    QCOMPARE(tool.CursorMenu()->actions().at(25)->text(), QStringLiteral("Cursor Z"));
    // Cursor B is chosen at the start, which is why the requests further down carry 1 as their
    // cursor.
    QCOMPARE(tool.Rules().Selected(), 1);
    QVERIFY(tool.minimumWidth() >= 360);
    // The pin of a cursor icon is drawn in the cursor's colour.
    const QImage icon = tool.CursorMenu()->actions().at(0)->icon().pixmap(20, 20).toImage();
    // One point inside the pin has the colour of cursor A; the point near the corner must stay
    // transparent.
    QCOMPARE(icon.pixelColor(6, 3), QColor(24, 234, 2));
    QCOMPARE(icon.pixelColor(1, 1).alpha(), 0);
}

void TestLaCursorMove::listsFollowTheArea()
{
    Rig r;
    QVERIFY(r.tool->isEnabled());
    QStringList channels = Items(r.C<QComboBox>("cbChannel"));
    QCOMPARE(channels.first(), QStringLiteral("CLK(CH 8)"));
    // One channel from CLK and eight from DATA. The oscilloscope trace and the decoder label add
    // none.
    QCOMPARE(channels.size(), 9);
    QCOMPARE(Items(r.C<QComboBox>("cbLabel")), (QStringList{"CLK", "DATA", "BUS_I2C"}));
    // The trace is left out of the list, so list position and label index part ways: BUS_I2C is
    // entry 2 but label 3. The index has to come from the item data.
    QCOMPARE(r.C<QComboBox>("cbLabel")->itemData(2).toInt(), 3);
    // Pulse widths are searched on plain channels and buses, so the decoder label is missing here
    // too.
    QCOMPARE(Items(r.C<QComboBox>("cbLabel_Pulse")), (QStringList{"CLK", "DATA"}));
    // Added after the tool was attached, so the list must follow the area's changes.
    r.Add("ENABLE", LABEL_CHANNEL, {20});
    QVERIFY(Items(r.C<QComboBox>("cbLabel")).contains(QStringLiteral("ENABLE")));
    // Index 0 is deleted again and again, as the remaining labels move up. With the last label
    // gone the tool is disabled.
    while (r.area->Model().labels.Count() > 0)
        r.area->onDelLabel(0);
    QVERIFY(!r.tool->isEnabled());

    // A second area takes over: the first one's changes reach the tool no more.
    WaveformArea other(false, 64, 2);
    r.tool->SetWaveformArea(&other);
    // Goes to the first area. If the tool still listened to it, the new label would enable the
    // tool again.
    r.Add("CLK", LABEL_CHANNEL, {8});
    QVERIFY(!r.tool->isEnabled());
    // Detaches the tool before the second area is destroyed, which happens ahead of the rig at the
    // end of this function.
    r.tool->SetWaveformArea(nullptr);
    QVERIFY(!r.tool->isEnabled());
}

void TestLaCursorMove::pressesSendTheirRequest_data()
{
    // The number is the index in cbMoveType: 0 edge, 1 time, 2 value, 3 pulse width. It also
    // decides how inputs is read.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("inputs"); // edit texts / combo choices, per type
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("signal");     // empty: nothing is sent
    QTest::addColumn<QVariantList>("tail");  // the arguments after the first four
    QTest::addColumn<QString>("redField");

    // The tail is channel 3, the preset 8 edges, and 1 for Falling, the second entry of the edge
    // list.
    QTest::newRow("edge") << 0 << "DATA(CH 3)" << QStringList{"Falling"} << "bnRight" << "edge"
                          << QVariantList{3, 8, 1} << "";
    // Times are sent in picoseconds, and fractions are allowed: 2.5 ns becomes 2500.
    QTest::newRow("time 2.5 ns") << 1 << "" << QStringList{"2.5", "ns"} << "bnLeft" << "time"
                                 << QVariantList{quint64(2500)} << "";
    QTest::newRow("time abc") << 1 << "" << QStringList{"abc", "ns"} << "bnLeft" << "" << QVariantList{}
                              << "edTimePeriod";
    // Label index 1, the value 0xA5, and 0xFF, which covers the eight bits of the two digits.
    QTest::newRow("value A5h") << 2 << "DATA" << QStringList{"A5h"} << "bnRight" << "value"
                               << QVariantList{1, quint64(0xA5), quint64(0xFF)} << "";
    // The hex digits lack the closing h, so the field turns red and nothing is sent.
    QTest::newRow("value the notation rejects") << 2 << "DATA" << QStringList{"5A"} << "bnRight" << ""
                                                << QVariantList{} << "edValueMatch";
    QTest::newRow("empty value") << 2 << "DATA" << QStringList{""} << "bnRight" << "" << QVariantList{}
                                 << "edValueMatch";
    // The same 5A that a bus refuses is accepted here, since a decoder label gets the text as
    // typed. The 3 is the label index, not the list position.
    QTest::newRow("decoder label sends its text") << 2 << "BUS_I2C" << QStringList{"5A"} << "bnMultiRight"
                                                  << "text" << QVariantList{3, QStringLiteral("5A")} << "";
    // 10 us is 10000000 ps and 100 ns is 100000 ps. T1 is the larger one here and is still sent as
    // typed, neither swapped nor refused.
    QTest::newRow("pulse between T1 and T2")
        << 3 << "CLK" << QStringList{"T1 < Time < T2", "10", "us", "100", "ns"} << "bnRight" << "pulse"
        << QVariantList{0, 0, 6, qint64(10000000), qint64(100000)} << "";
    // This condition needs T1 only, so the unreadable x in the T2 field is ignored and 0 is sent
    // for it.
    QTest::newRow("pulse Time > sends T2 as 0") << 3 << "DATA" << QStringList{"Time >", "3", "ns", "x", "ns"}
                                                << "bnRight" << "pulse" << QVariantList{1, 0, 0, qint64(3000), qint64(0)}
                                                << "";
    // The number can be read, but a width below zero is refused and the T1 field is marked.
    QTest::newRow("pulse with a negative T1") << 3 << "CLK" << QStringList{"Time >", "-3", "ns", "1", "ns"}
                                              << "bnRight" << "" << QVariantList{} << "edPulseTime";
    // A range needs both times. A number parser can take nan as a value, so it has to be refused
    // on purpose; only the T2 field turns red.
    QTest::newRow("pulse range without T2") << 3 << "CLK" << QStringList{"Time < T1 or Time > T2", "3", "ns", "nan", "ns"}
                                            << "bnRight" << "" << QVariantList{} << "edPulseTime2";
}

void TestLaCursorMove::pressesSendTheirRequest()
{
    QFETCH(int, type);
    QFETCH(QString, label);
    QFETCH(QStringList, inputs);
    QFETCH(QString, button);
    QFETCH(QString, signal);
    QFETCH(QVariantList, tail);
    QFETCH(QString, redField);
    Rig r;
    // The spies must exist before the press, as they record only what is sent after they are
    // connected.
    QSignalSpy edge(r.tool, &LaCursorMove::sig_CursorMoveByEdge);
    QSignalSpy time(r.tool, &LaCursorMove::sig_CursorMoveByTime);
    QSignalSpy value(r.tool, &LaCursorMove::sig_CursorMoveByValueMatch);
    QSignalSpy text(r.tool, &LaCursorMove::sig_CursorMoveByTextMatch);
    QSignalSpy pulse(r.tool, &LaCursorMove::sig_CursorMoveSearchPulseWidth);
    r.C<QComboBox>("cbMoveType")->setCurrentIndex(type);
    // The page shown must follow the chosen type, since each type has its own inputs.
    QCOMPARE(r.C<QStackedWidget>("")->currentIndex(), type);
    switch (type) {
    case 0:
        r.Choose("cbChannel", label);
        r.Choose("cbEdgeSelect", inputs[0]);
        break;
    case 1:
        r.C<QLineEdit>("edTimePeriod")->setText(inputs[0]);
        r.Choose("cbTimeUnit", inputs[1]);
        break;
    case 2:
        r.Choose("cbLabel", label);
        r.C<QLineEdit>("edValueMatch")->setText(inputs[0]);
        break;
    default:
        r.Choose("cbLabel_Pulse", label);
        r.Choose("cbTimeCondition", inputs[0]);
        r.C<QLineEdit>("edPulseTime")->setText(inputs[1]);
        r.Choose("cbPulseT1Unit", inputs[2]);
        r.C<QLineEdit>("edPulseTime2")->setText(inputs[3]);
        r.Choose("cbPulseT2Unit", inputs[4]);
        break;
    }
    r.C<QPushButton>(qPrintable(button))->click();
    const QMap<QString, QSignalSpy *> spies{{"edge", &edge}, {"time", &time}, {"value", &value},
                                           {"text", &text}, {"pulse", &pulse}};
    // The expected signal must come exactly once and the other four not at all. With an empty
    // name, all five must stay silent.
    for (auto it = spies.begin(); it != spies.end(); ++it)
        QCOMPARE(it.value()->count(), it.key() == signal ? 1 : 0);
    if (!signal.isEmpty()) {
        const QVariantList args = spies[signal]->first();
        const bool forward = button.endsWith(QLatin1String("Right"));
        const bool group = button.startsWith(QLatin1String("bnMulti"));
        // The search starts at cursor 1, the first cursor to move is also 1, then come the number
        // of cursors and the direction. A bnMulti button moves the preset 3, a single one moves 1.
        QCOMPARE(args.mid(0, 4), (QVariantList{1, 1, group ? 3 : 1, forward}));
        QCOMPARE(args.mid(4), tail);
    }
    // All four fields are checked, so a refusal must not colour a neighbour.
    for (const char *field : {"edTimePeriod", "edValueMatch", "edPulseTime", "edPulseTime2"})
        QCOMPARE(r.C<QLineEdit>(field)->styleSheet(), redField == QLatin1String(field) ? QString(kRed) : QString());
}

void TestLaCursorMove::groupPressesFromXThenZ()
{
    Rig r;
    QSignalSpy time(r.tool, &LaCursorMove::sig_CursorMoveByTime);
    r.C<QComboBox>("cbMoveType")->setCurrentIndex(1);
    // Entry 23 is Cursor X; choosing it in the menu changes the selected cursor.
    r.tool->CursorMenu()->actions().at(23)->trigger();
    QCOMPARE(r.tool->Rules().Selected(), 23);
    // Five are asked for, but from X only X, Y and Z are left, so the requests below carry 3.
    r.C<QSpinBox>("spCursorCount")->setValue(5);
    auto *right = r.C<QPushButton>("bnMultiRight");
    right->click();
    right->click();
    QCOMPARE(time.count(), 2);
    QCOMPARE(time.at(0).mid(0, 3), (QVariantList{23, 23, 3}));
    // The second press goes on from where the first ended: 23 + 3 - 1 = 25, the last of the group.
    // The cursors to move still begin at 23.
    QCOMPARE(time.at(1).mid(0, 3), (QVariantList{25, 23, 3}));
    // The area moving one of the group starts it anew.
    emit r.area->sig_CursorMoved_WithIdx(24);
    // Cursor 24 is Y, a member of the group, so the next search starts from X again and not from
    // Z.
    right->click();
    QCOMPARE(time.at(2).first().toInt(), 23);
    // The searches reach the area: an empty store leaves the cursors.
    r.C<QPushButton>("bnRight")->click();
    // Three group presses and one single press, each with one request.
    QCOMPARE(time.count(), 4);
}

void TestLaCursorMove::conditionRow()
{
    Rig r;
    r.C<QComboBox>("cbMoveType")->setCurrentIndex(3);
    r.Choose("cbLabel_Pulse", QStringLiteral("CLK"));
    // isHidden reads the widget's own flag. The rig is never shown on screen, so isVisible would
    // be false for every widget here.
    QVERIFY(!r.C<QComboBox>("cbPulseType")->isHidden());
    r.Choose("cbLabel_Pulse", QStringLiteral("DATA"));
    // A bus has several channels, and the pulse type is offered for the single-channel label only.
    QVERIFY(r.C<QComboBox>("cbPulseType")->isHidden());
    // A condition with two times names both fields and brings up the second one.
    r.Choose("cbTimeCondition", QStringLiteral("T1 < Time < T2"));
    QCOMPARE(r.C<QLabel>("lbConditionText")->text(), QStringLiteral("T1 = "));
    QCOMPARE(r.C<QLabel>("lbConditionText2")->text(), QStringLiteral("T2 = "));
    QVERIFY(!r.C<QLineEdit>("edPulseTime2")->isHidden());
    r.Choose("cbTimeCondition", QStringLiteral("Time !="));
    // With a single time there is nothing to tell apart, so the T1 caption shrinks to a space, and
    // the T2 field and its unit are hidden.
    QCOMPARE(r.C<QLabel>("lbConditionText")->text(), QStringLiteral(" "));
    QVERIFY(r.C<QLineEdit>("edPulseTime2")->isHidden());
    QVERIFY(r.C<QComboBox>("cbPulseT2Unit")->isHidden());
}

LUMIDEX_TEST_MAIN(TestLaCursorMove)
#include "TestLaCursorMove.moc"
