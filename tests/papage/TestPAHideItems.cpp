// Hide Items on a PA page's packets, module by module: the stand-in's
// traffic of the bus decoded into the page's record store between the
// page's note rows, the module's own filter panel set as a user sets it and
// applied, then the hide-items pass over the records. Exactly the packets
// the panel names are hidden (each row of the table says which, by the
// text of one column); every other packet and every note row stays, and
// the table follows the pass by itself, as it does after a capture, when
// nothing else refreshes it.

#include "BusTraffic.h"
#include "TestSuites.h"

#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/ui/cCommonFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The panel's controls as a user leaves them: "object=value" entries
// separated by ";" (a check box "1", a line edit its text, a combo box the
// index of its item, a list its item to tick).
bool SetControls(QWidget *panel, const QString &controls, QString *error)
{
    for (const QString &entry : controls.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QString value = entry.section(QLatin1Char('='), 1);
        QWidget *control = panel->findChild<QWidget *>(name);
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            box->setChecked(value == QLatin1String("1"));
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->setText(value);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            combo->setCurrentIndex(value.toInt());
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            QListWidgetItem *item = list->item(value.toInt());
            if (!item)
                control = nullptr;
            else
                item->setCheckState(Qt::Checked);
        } else {
            control = nullptr;
        }
        if (!control) {
            *error = QStringLiteral("no control %1").arg(entry);
            return false;
        }
    }
    return true;
}

int ColumnNamed(PADataModel &model, const QString &name)
{
    return model.ColumnNames().indexOf(name);
}

} // namespace

class TestPAHideItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onlyTheNamedPacketsAreHidden_data();
    void onlyTheNamedPacketsAreHidden();
};

void TestPAHideItems::initTestCase()
{
    ProtocolModuleTable::RestoreStartUpState();
    RegisterProgramProtocolModules();
}

void TestPAHideItems::onlyTheNamedPacketsAreHidden_data()
{
    QTest::addColumn<QString>("bus");
    // The bus's traffic (BusTraffic), or one of the row's own.
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QString>("controls");
    // The packets the filter hides: those whose cell in `column` matches
    // `hidden` (anchored), or, with `inverted`, those whose cell does not.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<bool>("inverted");

    const char *const nack = "pa-i2c BUS rate=400000 frames=\"S A0 01 02 P; S B0! P\" repeat=0";
    const char *const modbus = "pa-modbus M mode=rtu rate=115200 frames=\"tx 01 03 00 00 00 0A; "
                               "rx 01 03 04 00 01 00 02; tx 02 06 00 01 00 03; rx 02 06 00 01 00 03\" "
                               "gap=40-60 repeat=0";
    const struct
    {
        const char *name, *bus, *traffic, *controls, *column, *hidden;
        bool inverted;
    } cases[] = {
        {"i2c read", "i2c", "", "m_CK_Read=1", "RW", "Rd", false},
        {"i2c write", "i2c", "", "m_CK_Write=1", "RW", "Wr", false},
        {"i2c 7-bit address", "i2c", "", "m_edAddrValue=50", "Address", "50", false},
        {"i2c not 7-bit address", "i2c", "", "m_edAddrValue=50;m_CK_Not7BitAddr=1", "Address", "50", true},
        {"i2c data", "i2c", "", "m_edDataValue=11 12", "Data", "11 12", false},
        {"i2c address nacked", "i2c", nack, "m_CK_NACKADDR=1", "Address", "58", false},
        {"spi sdi side", "spi", "", "m_cbCh=1", "State", "SDI", false},
        {"spi sdo data", "spi", "", "m_leSDO=02", "Data(h)", ".*\\b02\\b.*", false},
        {"bissc register read", "bissc", "", "m_CK_RegRead=1", "Status", "Read", false},
        {"bissc broadcast", "bissc", "", "m_CK_Cmd_Broadcast=1", "Information", ".*Broadcast.*", false},
        {"bissc address", "bissc", "", "m_edAddrValue=11", "Address/Command", "11", false},
        {"dali short address", "dali", "", "cbSA=1", "Type", "Short Address", false},
        {"dali broadcast", "dali", "", "cbB=1", "Type", "Broadcast", false},
        {"dali command", "dali", "", "listWidget_2=144", "(CMD)Description", "144_.*", false},
        {"can identifier range", "can", "", "m_edIDFrom1=120;m_edIDTo1=130", "ID", "123", false},
        {"can not identifier range", "can", "", "m_edIDFrom1=120;m_edIDTo1=130;m_cbIDNot1=1", "ID", "123",
         true},
        {"can extended format", "can", "", "m_cbExtendFrame=1", "ID", "100007", false},
        {"uart tx", "uart", "", "m_cbFilterCh=1", "Status", "Tx", false},
        {"uart rx", "uart", "", "m_cbFilterCh=2", "Status", "Rx", false},
        {"lin identifier", "lin", "", "m_edIDValue=17", "ID (PID)(h)", "17 .*", false},
        {"lin protected identifier", "lin", "", "m_edPIDValue=3C", "ID (PID)(h)", ".*\\(3c\\)", false},
        {"lin data", "lin", "", "m_edDataValue=11", "Data(h)", "11 .*", false},
        {"modbus address", "modbus", modbus, "m_edAddrValue=02", "Address(h)", "02", false},
        {"modbus function", "modbus", modbus, "m_edFuncValue=03", "Function(h)", "03", false},
        {"profibus sc", "profibus", "", "m_CK_SC=1", "Frame (Hex)", "SC.*", false},
        {"profibus not sc", "profibus", "", "m_CK_Not_SC=1", "Frame (Hex)", "SC.*", true},
        {"usb11 ack", "usb11", "", "m_CK_ACK=1", "PID", "ACK.*", false},
        {"usb11 in", "usb11", "", "m_CK_IN=1", "PID", "IN.*", false},
        {"i2s right", "i2s", "", "m_cbFilterCh=1", "Status", "Right", false},
        {"i2s left", "i2s", "", "m_cbFilterCh=2", "Status", "Left", false},
        // PWM shows a graph: its table holds the notes alone, which stay.
        {"pwm", "pwm", "", "", "", "", false},
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << QString::fromLatin1(c.bus) << QString::fromLatin1(c.traffic)
                              << QString::fromLatin1(c.controls) << QString::fromLatin1(c.column)
                              << QString::fromLatin1(c.hidden) << c.inverted;
}

void TestPAHideItems::onlyTheNamedPacketsAreHidden()
{
    QFETCH(QString, bus);
    QFETCH(QString, traffic);
    QFETCH(QString, controls);
    QFETCH(QString, column);
    QFETCH(QString, hidden);
    QFETCH(bool, inverted);
    const BusTraffic::Bus *b = BusTraffic::Find(qPrintable(bus));
    QVERIFY(b);
    const std::vector<uint8_t> words =
        BusTraffic::Words(*b, 400, traffic.isEmpty() ? nullptr : qPrintable(traffic));
    QVERIFY(!words.empty());

    QTemporaryDir folder;
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, b->id));
    BusTraffic::SetUp(&module, *b);
    PADataModel model(&module, folder.path());
    model.TakeModuleColumns();
    PAPacketTable table(&model);
    ProtocolModule_Decoder(&module)->SetOutput(model.Mutex(), &model.Store());
    PACaptureSession::AppendNote(&model, QStringLiteral("Capture Started"));
    ProtocolModule_Decode(&module, words.data(), qint64(words.size()), 3);
    ProtocolModule_Decode(&module, nullptr, 0, 0);
    PACaptureSession::AppendNote(&model, QStringLiteral("Capture Stopped"));
    model.RefreshRowCount();
    table.Refresh();
    const qint64 records = model.RecordCount();

    // What the filter is to leave: the notes and the packets it does not name.
    const int c = column.isEmpty() ? -1 : ColumnNamed(model, column);
    QVERIFY2(column.isEmpty() || c > 0, qPrintable(model.ColumnNames().join(QLatin1Char(','))));
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(hidden));
    std::vector<qint64> expected;
    int hiddenPackets = 0;
    for (qint64 r = 0; r < records; ++r) {
        const bool note = model.CopyRecord(r).time == -1;
        const bool named = c > 0 && pattern.match(model.DisplayText(r, c).trimmed()).hasMatch() != inverted;
        if (note || !named)
            expected.push_back(r);
        else
            ++hiddenPackets;
    }
    // A filter that hides packets and leaves some.
    QVERIFY2(c < 0 || (hiddenPackets > 0 && qint64(expected.size()) > 2),
             qPrintable(QStringLiteral("%1 of %2 records hidden").arg(hiddenPackets).arg(records)));

    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&module, 0));
    QVERIFY(panel);
    QString error;
    QVERIFY2(SetControls(panel.get(), controls, &error), qPrintable(error));
    panel->FilterApply();
    ProtocolModule_PrepareFilter(&module);
    table.StartHidePass([&module](const PAReportRecord &record) {
        return ProtocolModule_RecordPassesFilter(&module, record);
    });
    QTRY_COMPARE_WITH_TIMEOUT(table.HidePassExamined(), records, 10000);
    // No one but the pass tells the table.
    QTRY_COMPARE(table.RowCount(), int(expected.size()));
    for (int row = 0; row < table.RowCount(); ++row) {
        QVERIFY2(table.RecordOfRow(row) == expected[size_t(row)],
                 qPrintable(QStringLiteral("row %1 shows record %2 (%3), not %4 (%5)")
                                .arg(row)
                                .arg(table.RecordOfRow(row))
                                .arg(table.CopyText(row))
                                .arg(expected[size_t(row)])
                                .arg(c > 0 ? model.DisplayText(expected[size_t(row)], c) : QString())));
    }
    table.StopHidePass();
}

LUMIDEX_TEST_MAIN(TestPAHideItems)
#include "TestPAHideItems.moc"
