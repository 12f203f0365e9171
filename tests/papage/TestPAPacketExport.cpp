// The packet table's export over split files: a file that cannot be opened
// is reported and the next one is written; any other failure ends it.

#include "TestSuites.h"

#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPAPacketExport : public QObject
{
    Q_OBJECT

private slots:
    // Each part's outcome as a letter: o written, x not opened, w failed
    // while writing. "tried" are the parts the walk asked for.
    void unopenedPartsArePassedOver_data()
    {
        QTest::addColumn<QString>("outcomes");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("tried");
        QTest::addColumn<QString>("error");
        QTest::newRow("all written") << "ooo" << true << "012" << "";
        QTest::newRow("middle part not opened") << "oxo" << false << "012" << "Failed to open file!\nno 1";
        QTest::newRow("none opened") << "xxx" << false << "012" << "Failed to open file!\nno 0\nno 1\nno 2";
        QTest::newRow("write failure ends the export") << "owo" << false << "01" << "bad 1";
        QTest::newRow("not opened, then a write failure")
            << "xwo" << false << "01" << "Failed to open file!\nno 0\nbad 1";
        QTest::newRow("no parts") << "" << true << "" << "";
    }
    void unopenedPartsArePassedOver()
    {
        QFETCH(QString, outcomes);
        QFETCH(bool, saved);
        QFETCH(QString, tried);
        QFETCH(QString, error);
        QVector<ReportSavePart> parts;
        for (int i = 0; i < outcomes.size(); ++i)
            parts.append({QString::number(i), ReportSaveOptions()});
        QString asked;
        const auto save = [&](const ReportSavePart &part, QString *why, bool *openFailed) {
            asked += part.fileName;
            const QChar outcome = outcomes[part.fileName.toInt()];
            *openFailed = outcome == 'x';
            if (outcome == 'x')
                *why = "no " + part.fileName;
            else if (outcome == 'w')
                *why = "bad " + part.fileName;
            return outcome == 'o';
        };
        QString why;
        QCOMPARE(PAPacketTable::SaveParts(parts, save, &why), saved);
        QCOMPARE(asked, tried);
        QCOMPARE(why, error);
    }

    // The table's own walk over files of two rows each. A table without
    // rows plans no file: that must not be reported as a save.
    void splitExport_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QVector<int>>("rowsPerFile");
        QTest::addColumn<QString>("error");
        QTest::newRow("five records") << 5 << QVector<int>{2, 2, 1} << "";
        QTest::newRow("no records") << 0 << QVector<int>{} << "The report has nothing to save.";
    }
    void splitExport()
    {
        QFETCH(int, records);
        QFETCH(QVector<int>, rowsPerFile);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        PADataModel model(nullptr, dir.path());
        model.SetColumnLayout({"Time", "Count"}, PARecordColumns({{1, 0}, {1, 2}}), -1);
        for (int i = 0; i < records; ++i) {
            PAReportRecord r;
            r.time = i * 1000;
            r.values[0] = i;
            QMutexLocker lock(model.Mutex());
            model.Store().Append(&r);
        }
        model.RefreshRowCount();
        PAPacketTable table(&model);
        ReportSaveOptions options;
        options.fileName = dir.filePath("rows.TXT");
        options.splitIntoFiles = true;
        options.linesPerFile = 2;
        ReportJob job;
        QString why;
        QCOMPARE(table.SaveExportFiles(options, false, &job, &why), error.isEmpty());
        QCOMPARE(why, error);
        for (int i = 0; i < rowsPerFile.size(); ++i) {
            QFile file(MakeSplitFileName(options.fileName, i));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            QCOMPARE(file.readAll().count("\r\n"), rowsPerFile[i] + 1);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), rowsPerFile.size());
    }
};

LUMIDEX_TEST_MAIN(TestPAPacketExport)
#include "TestPAPacketExport.moc"
