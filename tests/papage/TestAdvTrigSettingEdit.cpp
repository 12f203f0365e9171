// The advanced trigger settings panel's rules: times from their texts and
// units, what OK makes of the values, and the "AdvTrig_" keys of the
// settings file written and read back.

#include "TestSuites.h"

#include "papage/core/AdvTrigSettingEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using Edit = AdvTrigSettingEdit;
// Lets QTest keep these types in data columns and QFETCH take them out again. The macro has to
// stand at global scope, ahead of the first use of the types.
Q_DECLARE_METATYPE(Edit::Values)
Q_DECLARE_METATYPE(Edit::Form)

namespace {

// Fills only the three times; counts and flags keep the defaults of Form. The default step of 10
// ns lies above the least step of 5, so rows that are about something else see it come through
// unchanged.
Edit::Form FormWith(const QString &min, int minUnit, const QString &max, int maxUnit, const QString &step = "10",
                    int stepUnit = Edit::Ns)
{
    Edit::Form form;
    form.timeMin = {min, minUnit};
    form.timeMax = {max, maxUnit};
    form.timeStep = {step, stepUnit};
    return form;
}

} // namespace

class TestAdvTrigSettingEdit : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests of the class and removed with it, so tests must not reuse each
    // other's file names unless they clear them first.
    QTemporaryDir m_dir;

    QString File(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Units run from 1 (ns) to 4 (s). A number outside that range counts as ns in both functions,
    // so 0 and 9 are named "ns" and are followed by 2, us.
    void units_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("next");
        QTest::newRow("ns") << 1 << "ns" << 2;
        QTest::newRow("us") << 2 << "us" << 3;
        QTest::newRow("ms") << 3 << "ms" << 4;
        QTest::newRow("s wraps to ns") << 4 << "s" << 1;
        QTest::newRow("0 taken as ns") << 0 << "ns" << 2;
        QTest::newRow("9 taken as ns") << 9 << "ns" << 2;
    }
    void units()
    {
        QFETCH(int, unit);
        QFETCH(QString, name);
        QFETCH(int, next);
        QCOMPARE(Edit::UnitName(unit), name);
        QCOMPARE(Edit::NextUnit(unit), next);
    }

    // A text is read as a decimal number, scaled by its unit and cut, not rounded, to whole ns.
    // Text that is no number and negative numbers both give 0, so the caller cannot tell them from
    // a typed 0.
    void timeOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("ns");
        QTest::newRow("2 us") << "2" << 2 << qint64(2000);
        // In binary floating point 1.001 times 1000 can land just below 1001, and truncation would
        // then give 1000. This row keeps the scaling exact.
        QTest::newRow("1.001 us, no binary rounding") << "1.001" << 2 << qint64(1001);
        QTest::newRow("1.5 ns truncated") << "1.5" << 1 << qint64(1);
        // 0.0000015 ms is 1.5 ns, so the fraction is dropped only after scaling; cutting the
        // text's number first would give 0.
        QTest::newRow("0.0000015 ms truncated") << "0.0000015" << 3 << qint64(1);
        QTest::newRow("2 s") << "2" << 4 << qint64(2000000000);
        QTest::newRow("blanks around") << " 7 " << 1 << qint64(7);
        QTest::newRow("no number") << "abc" << 2 << qint64(0);
        QTest::newRow("empty") << "" << 2 << qint64(0);
        QTest::newRow("negative") << "-3" << 2 << qint64(0);
        // The product in ns is far beyond qint64, and the result is held at the largest value
        // instead of wrapping to a negative or small time.
        QTest::newRow("beyond 64 bits saturates")
            << "99999999999999999999" << 4 << std::numeric_limits<qint64>::max();
    }
    void timeOfText()
    {
        QFETCH(QString, text);
        QFETCH(int, unit);
        QFETCH(qint64, ns);
        QCOMPARE(Edit::TimeOf({text, unit}), ns);
    }

    // OK's steps: texts to times, swapped pairs, the least maximum and step.
    void accept_data()
    {
        QTest::addColumn<Edit::Form>("form");
        QTest::addColumn<Edit::Values>("values");
        {
            Edit::Form form = FormWith("0", Edit::Ns, "2", Edit::Us);
            Edit::Values v;
            v.timeMax = 2000;
            v.timeStep = 10;
            QTest::newRow("2 us stored as 2000 ns") << form << v;
        }
        {
            // The least maximum is 5 ns. The minimum has no such floor and stays 0.
            Edit::Form form = FormWith("0", Edit::Ns, "1", Edit::Ns);
            Edit::Values v;
            v.timeMax = 5;
            v.timeStep = 10;
            QTest::newRow("maximum 1 ns raised to 5") << form << v;
        }
        {
            Edit::Form form = FormWith("10", Edit::Us, "5", Edit::Us);
            Edit::Values v;
            v.timeMin = 5000;
            v.timeMax = 10000;
            v.timeStep = 10;
            QTest::newRow("minimum 10 us, maximum 5 us swapped") << form << v;
        }
        {
            // Swapped first, then raised: the minimum keeps the smaller.
            Edit::Form form = FormWith("3", Edit::Ns, "1", Edit::Ns, "0", Edit::Ms);
            // The order shows in the numbers: 3 and 1 swap to 1 and 3, then the maximum rises to
            // 5. Raising first would turn the maximum 1 into 5, leave nothing to swap and keep 3
            // as the minimum. The step of 0 ms becomes 5 ns.
            Edit::Values v;
            v.timeMin = 1;
            v.timeMax = 5;
            v.timeStep = 5;
            QTest::newRow("step 0 raised, small pair swapped") << form << v;
        }
        {
            Edit::Form form = FormWith("1", Edit::Ns, "9", Edit::Ns);
            // The counts are swapped like the times, 40 and 7 becoming 7 and 40. The two random
            // counts are no pair and pass through in their own fields.
            form.countMin = 40;
            form.countMax = 7;
            form.timeRandCount = 3;
            form.counterRandCount = 4;
            // Eight bits go in and the upper three, which belong to no box, are masked off: 0xFF
            // becomes 0x1F.
            form.flags = 0xFF;
            Edit::Values v;
            v.timeMin = 1;
            v.timeMax = 9;
            v.timeStep = 10;
            v.countMin = 7;
            v.countMax = 40;
            v.timeRandCount = 3;
            v.counterRandCount = 4;
            v.flags = 0x1F; // five boxes
            QTest::newRow("counts swapped, flags of five boxes") << form << v;
        }
    }
    void accept()
    {
        QFETCH(Edit::Form, form);
        QFETCH(Edit::Values, values);
        // Compared field by field, so that a failing row names the value that differs.
        const Edit::Values got = Edit::Accept(form);
        QCOMPARE(got.timeMin, values.timeMin);
        QCOMPARE(got.timeMax, values.timeMax);
        QCOMPARE(got.timeStep, values.timeStep);
        QCOMPARE(got.countMin, values.countMin);
        QCOMPARE(got.countMax, values.countMax);
        QCOMPARE(got.flags, values.flags);
        QCOMPARE(got.timeRandCount, values.timeRandCount);
        QCOMPARE(got.counterRandCount, values.counterRandCount);
    }

    // A stored time comes back in the largest unit it is whole in, and
    // reads as the same time.
    void fieldOfStoredTime_data()
    {
        QTest::addColumn<qint64>("ns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::newRow("0") << qint64(0) << "0" << 1;
        QTest::newRow("2000 ns is 2 us") << qint64(2000) << "2" << 2;
        // 1500 is not a multiple of 1000, so showing it in us would need a fraction; the field
        // keeps to whole numbers and stays in ns.
        QTest::newRow("1500 ns stays ns") << qint64(1500) << "1500" << 1;
        QTest::newRow("3 ms") << qint64(3000000) << "3" << 3;
        QTest::newRow("an hour in s") << qint64(3600000000000) << "3600" << 4;
        QTest::newRow("negative shows 0") << qint64(-8) << "0" << 1;
    }
    void fieldOfStoredTime()
    {
        QFETCH(qint64, ns);
        QFETCH(QString, text);
        QFETCH(int, unit);
        const Edit::TimeField field = Edit::FieldOf(ns);
        QCOMPARE(field.text, text);
        QCOMPARE(field.unit, unit);
        // Reading the field back closes the loop: nothing is lost by the change of unit, and a
        // negative time has become 0 for good.
        QCOMPARE(Edit::TimeOf(field), std::max<qint64>(0, ns));
    }

    void randomCountsFollowTheirBoxes()
    {
        QVERIFY(!Edit::TimeRandomCountEnabled(0));
        QVERIFY(!Edit::CounterRandomCountEnabled(0));
        QVERIFY(Edit::TimeRandomCountEnabled(Edit::RandomTime));
        QVERIFY(!Edit::CounterRandomCountEnabled(Edit::RandomTime));
        QVERIFY(Edit::CounterRandomCountEnabled(Edit::RandomCounter));
        // Every box but the random time one is ticked here, so no other bit can enable its count.
        QVERIFY(!Edit::TimeRandomCountEnabled(0x1F & ~Edit::RandomTime));
    }

    void storedKeys()
    {
        // Nothing here creates "sub", so Store has to make the missing folder itself.
        const QString file = File("sub/UserEnv_PA.vxr");
        QFile::remove(file);
        Edit::Values v;
        // Two bits are set, so the file's flag value of 5 shows that they are combined into one
        // number.
        v.flags = Edit::RandomTime | 1;
        v.timeMin = 5000;
        v.timeMax = 5000000000; // beyond 32 bits
        v.timeStep = 5;
        v.countMin = 2;
        v.countMax = 9;
        v.timeRandCount = 3;
        v.counterRandCount = 4;
        QString error;
        QVERIFY2(Edit::Store(file, v, &error), qPrintable(error));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[AdvTrig_TimeMin]\r\n5000;\r\n"
                                         "[AdvTrig_TimeMax]\r\n5000000000;\r\n"
                                         "[AdvTrig_TimeStep]\r\n5;\r\n"
                                         "[AdvTrig_CountMin]\r\n2;\r\n"
                                         "[AdvTrig_CountMax]\r\n9;\r\n"
                                         "[AdvTrig_Flag]\r\n5;\r\n"
                                         "[AdvTrig_TimeRandCount]\r\n3;\r\n"
                                         "[AdvTrig_PCRandCount]\r\n4;\r\n"));
        // Starts from defaults, so equality with v holds only if Load fills in each value that
        // differs from them.
        Edit::Values back;
        QVERIFY(Edit::Load(file, &back));
        QVERIFY(back == v);

        // Other keys of the file stay; a second store replaces the values.
        v.countMax = 11;
        // The error argument is optional; this call leaves it out.
        QVERIFY(Edit::Store(file, v));
        QVERIFY(Edit::Load(file, &back));
        QCOMPARE(back.countMax, 11);
    }

    void withoutAFileNothingIsWritten()
    {
        Edit::Values v;
        v.timeMax = 7;
        QString error;
        // An empty path is a failure with a message, which is what lets the panel report that
        // nothing was stored.
        QVERIFY(!Edit::Store(QString(), v, &error));
        QVERIFY(!error.isEmpty());

        // A folder where the file should be: the file does not open.
        const QString folder = File("a-folder.vxr");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!Edit::Store(folder, v, &error));
        // The failed store must leave what stands at the path alone, not remove the folder to make
        // room for a file.
        QVERIFY(QFileInfo(folder).isDir());

        // 42 is a marker: a failed Load returns false and must leave the caller's values as they
        // were, so they can be used without a reset.
        Edit::Values kept;
        kept.countMin = 42;
        QVERIFY(!Edit::Load(File("missing.vxr"), &kept));
        QVERIFY(!QFile::exists(File("missing.vxr")));
        QCOMPARE(kept.countMin, 42);
    }

    // An edited file: values the panel cannot show are brought into range,
    // missing keys keep what the panel had.
    void editedFileReadsSafely()
    {
        const QString file = File("edited.vxr");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each line breaks one rule. -40 is raised to 0, 99999999999 is cut to the largest 32-bit
        // number, and -1, which has all bits set, is masked to the five boxes, 0x1F. "zz" is no
        // number and reads as 0.
        f.write("[AdvTrig_TimeMin]\r\n-40;\r\n"
                "[AdvTrig_CountMax]\r\n99999999999;\r\n"
                "[AdvTrig_Flag]\r\n-1;\r\n"
                "[AdvTrig_TimeStep]\r\nzz;\r\n");
        // Closing flushes the buffered text; without it Load could open the file before the keys
        // are in it.
        f.close();
        Edit::Values v;
        // These two keys are not in the file, so their values must survive the load.
        v.timeMax = 77;
        v.counterRandCount = 6;
        QVERIFY(Edit::Load(file, &v));
        QCOMPARE(v.timeMin, qint64(0));
        QCOMPARE(v.countMax, std::numeric_limits<qint32>::max());
        QCOMPARE(v.flags, 0x1F);
        // A key with unreadable text gives 0, unlike a missing key, which keeps the old value.
        // Load also does not raise the step to 5; that correction belongs to Accept.
        QCOMPARE(v.timeStep, qint64(0));
        QCOMPARE(v.timeMax, qint64(77));
        QCOMPARE(v.counterRandCount, 6);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestAdvTrigSettingEdit)
#include "TestAdvTrigSettingEdit.moc"
