// The NAND busy-time option dialog offscreen: the stored commands, limit
// and unit shown, the unit button and Default, what OK stores, limits that
// are no number, and Cancel, which leaves the settings byte for byte.

#include "TestSuites.h"

#include "app/kit/cEditValueChecker.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/ui/NANDSetOptionDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <memory>
#include <string>

using namespace NANDLayout;

namespace {

// The copy takes all kParamSize bytes of the block, so comparing two copies notices a change in
// any field, not just the busy-time ones. QByteArray copies the data, so an earlier copy keeps its
// bytes while the block changes.
QByteArray OptionBlockBytes(const cNANDParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize);
}

// Owns the dialog and works it through its controls, found by object name. The cNANDParam stays
// the caller's and must outlive this object, as the dialog is built on its address.
struct OptionDialog
{
    explicit OptionDialog(cNANDParam *param) : dialog(new NANDSetOptionDlg(param)) {}

    template <typename T> T *Find(const QString &name) const
    {
        // A wrong name or type gives null here, and qFatal then ends the whole run, so callers use
        // the result without a check.
        T *w = dialog->findChild<T *>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }
    QLineEdit *Command(int k) const { return Find<QLineEdit>(QStringLiteral("m_ED_BusyCmd%1").arg(k)); }
    QLineEdit *Time() const { return Find<QLineEdit>(QStringLiteral("m_ED_BusyTime")); }
    QPushButton *Unit() const { return Find<QPushButton>(QStringLiteral("m_Bn_BusyTimeUnit")); }
    // Steps of a script: "unit", "default", "ok", "cancel", or "time=<text>"
    // and "cmd<k>=<text>" typed.
    void Run(const QStringList &steps) const
    {
        // Steps run in list order. "time=3" is cut after its first five characters to "3";
        // "cmd0=70h" takes the single digit at index 3 as the command and the text from index 5,
        // "70h". A step that matches none of the tested words ends at bnDefault, so a misspelt one
        // clicks Default.
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("time=")))
                Time()->setText(step.mid(5));
            else if (step.startsWith(QLatin1String("cmd")))
                Command(step.mid(3, 1).toInt())->setText(step.mid(5));
            else if (step == QLatin1String("unit"))
                Unit()->click();
            else
                Find<QPushButton>(step == QLatin1String("ok")       ? QStringLiteral("bnOK")
                                  : step == QLatin1String("cancel") ? QStringLiteral("bnCancel")
                                                                    : QStringLiteral("bnDefault"))
                    ->click();
        }
    }

    std::unique_ptr<NANDSetOptionDlg> dialog;
};

// Puts the block in the state an OK leaves: the flag byte at 1, a time and a unit, where 0 is ms
// and 1 is us. Without the flag the dialog shows its defaults in place of these values, as
// neverConfirmed checks.
void SetConfirmed(cNANDParam &param, double time, int unit)
{
    param.SetByte(kBusyOptionsSetOffset, 1);
    param.SetReal(kBusyTimeOffset, time);
    param.SetInt(kBusyTimeUnitOffset, unit);
}

bool IsRedText(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text) == cEditValueChecker::InvalidColor();
}

} // namespace

class TestNANDSetOptionDlg : public QObject
{
    Q_OBJECT

private slots:
    void showsStored_data();
    void showsStored();
    void neverConfirmed();
    void scripts_data();
    void scripts();
    void commandsStored_data();
    void commandsStored();
    void busyTimeText_data();
    void busyTimeText();
};

void TestNANDSetOptionDlg::showsStored_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("command");
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<QString>("unitText");
    QTest::newRow("full byte") << 0x70 << 0xFF << "70h" << 250.0 << 0 << "250"
                               << "ms";
    // A bit set in the mask is one that counts, and a free bit is shown as X. Mask F0h frees the
    // low four bits, exactly one hex digit, so the text stays hexadecimal.
    QTest::newRow("low nibble free") << 0x70 << 0xF0 << "7Xh" << 0.1 << 1 << "0.1"
                                     << "us";
    // Mask FEh frees bit 0 alone, which no hex digit can say, so binary text is expected.
    QTest::newRow("one bit free") << 0x70 << 0xFE << "0111000Xb" << 1e6 << 1 << "1e+06"
                                  << "us";
    QTest::newRow("nothing cared") << 0x70 << 0 << "XXh" << 12.5 << 0 << "12.5"
                                   << "ms";
}

void TestNANDSetOptionDlg::showsStored()
{
    QFETCH(int, value);
    QFETCH(int, mask);
    QFETCH(QString, command);
    QFETCH(double, time);
    QFETCH(int, unit);
    QFETCH(QString, timeText);
    QFETCH(QString, unitText);
    cNANDParam param;
    SetConfirmed(param, time, unit);
    // The commands are 4-byte entries one after another, so index 2 starts 8 bytes in. Command 0
    // keeps the new block's mask and must read XXh below, which shows that the entries don't mix.
    param.SetInt(kBusyCmdValueOffset + 4 * 2, value);
    param.SetInt(kBusyCmdMaskOffset + 4 * 2, mask);
    OptionDialog d(&param);
    QCOMPARE(d.Command(2)->text(), command);
    QCOMPARE(d.Command(0)->text(), QString("XXh"));
    QCOMPARE(d.Time()->text(), timeText);
    QCOMPARE(d.Unit()->text(), unitText);
    QVERIFY(!IsRedText(d.Command(2)));
}

void TestNANDSetOptionDlg::neverConfirmed()
{
    cNANDParam param;
    // Stale values of a block never confirmed: shown as the defaults, kept
    // in the block until OK.
    param.SetReal(kBusyTimeOffset, 7.0);
    param.SetInt(kBusyTimeUnitOffset, 1);
    param.SetInt(kBusyCmdValueOffset, 0x30);
    param.SetInt(kBusyCmdMaskOffset, 0xFF);
    const QByteArray before = OptionBlockBytes(param);
    OptionDialog d(&param);
    QCOMPARE(d.Time()->text(), QString("250"));
    QCOMPARE(d.Unit()->text(), QString("ms"));
    for (int k = 0; k < 4; ++k)
        QCOMPARE(d.Command(k)->text(), QString("XXh"));
    QCOMPARE(OptionBlockBytes(param), before);
    d.Run({"cancel"});
    QCOMPARE(OptionBlockBytes(param), before);
    QVERIFY(!param.BusyOptionsSet());
}

void TestNANDSetOptionDlg::scripts_data()
{
    // With unchanged true the block is compared byte for byte and the time and unit columns are
    // not read. unitShown is what the button says after the last step, which after Cancel may
    // differ from the stored unit.
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("unchanged");
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("unitShown");
    QTest::newRow("ms, us, Default, OK")
        << true << QStringList{"unit", "default", "ok"} << false << 250.0 << 0 << "ms";
    // The button changes the unit and leaves the number: 40 ms becomes 40 us, not 40000.
    QTest::newRow("unit, OK") << true << QStringList{"unit", "ok"} << false << 40.0 << 1 << "us";
    QTest::newRow("unit twice, OK") << true << QStringList{"unit", "unit", "ok"} << false << 40.0 << 0
                                    << "ms";
    QTest::newRow("unit, Cancel") << true << QStringList{"unit", "cancel"} << true << 40.0 << 0 << "us";
    QTest::newRow("Default, Cancel") << true << QStringList{"unit", "default", "cancel"} << true << 40.0 << 0
                                     << "ms";
    QTest::newRow("typed, Cancel") << true << QStringList{"time=3", "cmd0=70h", "cancel"} << true << 40.0 << 0
                                   << "ms";
    QTest::newRow("unconfirmed, unit, Cancel")
        << false << QStringList{"unit", "cancel"} << true << 40.0 << 0 << "us";
    // The block holds a time of 40 without the flag, so the dialog opens on 250 ms, and OK stores
    // those defaults over the 40.
    QTest::newRow("unconfirmed, OK") << false << QStringList{"ok"} << false << 250.0 << 0 << "ms";
    QTest::newRow("below the range") << true << QStringList{"time=0.05", "unit", "ok"} << false << 0.05 << 1
                                     << "us";
}

void TestNANDSetOptionDlg::scripts()
{
    QFETCH(bool, confirmed);
    QFETCH(QStringList, steps);
    QFETCH(bool, unchanged);
    QFETCH(double, time);
    QFETCH(int, unit);
    QFETCH(QString, unitShown);
    cNANDParam param;
    param.SetReal(kBusyTimeOffset, 40.0);
    param.SetByte(kBusyOptionsSetOffset, confirmed ? 1 : 0);
    const QByteArray before = OptionBlockBytes(param);
    OptionDialog d(&param);
    d.Run(steps);
    QCOMPARE(d.Unit()->text(), unitShown);
    if (unchanged) {
        // Rejected is also the result a QDialog starts with, so this says that no step accepted
        // the dialog; the block comparison shows that nothing was stored.
        QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(OptionBlockBytes(param), before);
        return;
    }
    QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
    QVERIFY(param.BusyOptionsSet());
    QCOMPARE(param.BusyTime(), time);
    QCOMPARE(param.BusyTimeUnit(), unit);
}

void TestNANDSetOptionDlg::commandsStored_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("masks");
    QTest::addColumn<QStringList>("shown");
    // 112 is decimal for 70h and comes back as 70h, while 7xh and 0111000Xb keep their free bits
    // in the masks F0h and FEh.
    QTest::newRow("forms") << QStringList{"70h", "7xh", "0111000Xb", "112"}
                           << QList<int>{0x70, 0x70, 0x70, 0x70} << QList<int>{0xFF, 0xF0, 0xFE, 0xFF}
                           << QStringList{"70h", "7Xh", "0111000Xb", "70h"};
    QTest::newRow("empty second") << QStringList{"60h", "", "D0h", "XXh"} << QList<int>{0x60, 0, 0xD0, 0}
                                  << QList<int>{0xFF, 0, 0xFF, 0} << QStringList{"60h", "XXh", "D0h", "XXh"};
    // G is no hex digit and 1FFh needs nine bits, so neither fits a command byte. Each text here
    // is expected as value 0 with mask 0 and comes back as XXh; the earlier command is not kept.
    QTest::newRow("unreadable") << QStringList{"7Gh", "1FFh", QString(200, QLatin1Char('Z')), "-"}
                                << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0, 0}
                                << QStringList{"XXh", "XXh", "XXh", "XXh"};
}

void TestNANDSetOptionDlg::commandsStored()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, masks);
    QFETCH(QStringList, shown);
    cNANDParam param;
    SetConfirmed(param, 250.0, 0);
    for (int k = 0; k < 4; ++k) {
        // Starting from 11h with every bit counting, a command that OK left out would still read
        // 11h, even in the rows that expect 0.
        param.SetInt(kBusyCmdValueOffset + 4 * k, 0x11);
        param.SetInt(kBusyCmdMaskOffset + 4 * k, 0xFF);
    }
    {
        OptionDialog d(&param);
        for (int k = 0; k < 4; ++k)
            d.Command(k)->setText(texts[k]);
        d.Run({"ok"});
    }
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(param.BusyCmdValue(k), values[k]);
        QCOMPARE(param.BusyCmdMask(k), masks[k]);
    }
    OptionDialog again(&param);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(again.Command(k)->text(), shown[k]);
}

void TestNANDSetOptionDlg::busyTimeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::addColumn<double>("stored");
    QTest::newRow("number") << "12.5" << false << 12.5;
    QTest::newRow("exponent") << "1e3" << false << 1000.0;
    QTest::newRow("blanks around") << " 7 " << false << 7.0;
    QTest::newRow("zero") << "0" << false << 0.0;
    QTest::newRow("no number") << "abc" << true << 40.0;
    QTest::newRow("empty") << "" << true << 40.0;
    QTest::newRow("number and unit") << "5ms" << true << 40.0;
    QTest::newRow("not finite") << "inf" << true << 40.0;
    QTest::newRow("negative") << "-1" << true << 40.0;
    // Length is no reason to refuse: 200 nines are just under 1e200, well inside the range of a
    // double. std::stod gives the expected value, so both sides come from parsing the same digits.
    QTest::newRow("200 characters") << QString(200, QLatin1Char('9')) << false
                                    << std::stod(std::string(200, '9'));
}

void TestNANDSetOptionDlg::busyTimeText()
{
    QFETCH(QString, text);
    QFETCH(bool, red);
    QFETCH(double, stored);
    cNANDParam param;
    // Unit 1 differs from the default 0, so the last check would notice OK falling back to the
    // defaults when the time is red.
    SetConfirmed(param, 40.0, 1);
    OptionDialog d(&param);
    QVERIFY(!IsRedText(d.Time()));
    d.Time()->setText(text);
    QCOMPARE(IsRedText(d.Time()), red);
    d.Run({"ok"});
    QCOMPARE(param.BusyTime(), stored);
    QCOMPARE(param.BusyTimeUnit(), 1);
}

LUMIDEX_TEST_MAIN(TestNANDSetOptionDlg)
#include "TestNANDSetOptionDlg.moc"
