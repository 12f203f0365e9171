/*
 * Checks how settings files are validated and what happens to those that fail. One group of cases
 * gives raw text to the format check; the others write real files into a temporary folder and run
 * the check on their path. A damaged or unreadable file is renamed beside the original and
 * reported, while a missing or good one is left alone.
 */
#include "TestSuites.h"

#include "app/core/SettingsFileCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSettingsFileCheck : public QObject
{
    Q_OBJECT

private slots:
    void wellFormed_data();
    void wellFormed();
    void damagedFileIsMovedAside();
    void missingAndGoodFilesStay();
    void unreadableFileIsMovedAside();
};

void TestSettingsFileCheck::wellFormed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("good");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("one entry") << QByteArray("[Memory Percent]\r\n50;\r\n") << true;
    QTest::newRow("entries and blank lines") << QByteArray("[A]\r\n1;\r\n\r\n[B]\r\ntext;\r\n") << true;
    // A semicolon within a value is accepted; here the value's own closing one is the last on the
    // line.
    QTest::newRow("text with a semicolon") << QByteArray("[Dir]\r\n/data;x/;\r\n[B]\r\n2;\r\n") << true;
    // A semicolon straight after the key stands for a byte array with no lines.
    QTest::newRow("empty byte array") << QByteArray("[Bytes];\r\n") << true;
    QTest::newRow("byte array lines")
        << QByteArray("[Bytes]\r\n 0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f \r\n10 ;\r\n") << true;
    QTest::newRow("non-Latin text") << QByteArray("[F]\r\n/d/\xe6\xb8\xac.VKW;\r\n") << true;
    // The last value has neither its semicolon nor a line end, as when writing stopped halfway.
    QTest::newRow("truncated value") << QByteArray("[A]\r\n1;\r\n[B]\r\n12") << false;
    QTest::newRow("truncated key") << QByteArray("[A]\r\n1;\r\n[Memo") << false;
    QTest::newRow("garbage before") << QByteArray("xx[A]\r\n1;\r\n") << false;
    QTest::newRow("garbage after a value") << QByteArray("[A]\r\n1;junk\r\n") << false;
    // The length is given because the data holds a zero byte, at which QByteArray would otherwise
    // stop.
    QTest::newRow("binary") << QByteArray("\x01\x02\x00\x03", 4) << false;
    QTest::newRow("not UTF-8") << QByteArray("[A]\r\n\xff\xfe;\r\n") << false;
    QTest::newRow("key across lines") << QByteArray("[A\r\nB]\r\n1;\r\n") << false;
}

void TestSettingsFileCheck::wellFormed()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, good);
    QString why;
    QCOMPARE(IsWellFormedSettingsText(text, &why), good);
    // A reason is given exactly when the text is refused.
    QCOMPARE(why.isEmpty(), good);
}

void TestSettingsFileCheck::damagedFileIsMovedAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SystemEnv.vxr");
    // The same path is damaged three times, so each round must find a free name: ".bad", then
    // ".bad.2", then ".bad.3".
    for (int round = 1; round <= 3; ++round) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text starts with a zero byte, so its length of 11 is given explicitly. The round
        // number at the end marks which file this was.
        file.write(QByteArray("\x00\x01 damaged ", 11) + QByteArray::number(round));
        file.close();
        const SettingsFileCheckResult result = CheckSettingsFile(path);
        QVERIFY(result.damaged);
        const QString expected = round == 1 ? path + ".bad" : path + QStringLiteral(".bad.%1").arg(round);
        QCOMPARE(result.keptAs, expected);
        QVERIFY(!QFile::exists(path));
        QFile kept(expected);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The number shows that this is the file of the current round and not an earlier copy.
        QVERIFY(kept.readAll().endsWith(QByteArray::number(round)));
        QVERIFY(SettingsFileNotice(path, result).contains(expected));
    }
}

void TestSettingsFileCheck::missingAndGoodFilesStay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("EnvSettings.vxr");
    // The file does not exist yet, and that does not count as damage.
    QVERIFY(!CheckSettingsFile(path).damaged);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Working Directory]\r\n/data/;\r\n");
    file.close();
    const SettingsFileCheckResult result = CheckSettingsFile(path);
    QVERIFY(!result.damaged);
    QVERIFY(QFile::exists(path));
    QCOMPARE(SettingsFileNotice(path, result), QString());
}

void TestSettingsFileCheck::unreadableFileIsMovedAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("EnvSettings.vxr");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is well formed, so only the missing read permission can lead to the damaged
    // result.
    file.write("[A]\r\n1;\r\n");
    file.close();
    QFile::setPermissions(path, QFileDevice::Permissions());
    QFile probe(path);
    // Some users, such as root, can open a file without any permission bits; the case cannot be
    // produced for them.
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("This user can read any file");
    const SettingsFileCheckResult result = CheckSettingsFile(path);
    QVERIFY(result.damaged);
    // Renaming depends on the rights of the folder, not of the file, so even an unreadable file
    // can be moved.
    QCOMPARE(result.keptAs, path + ".bad");
}

LUMIDEX_TEST_GUILESS_MAIN(TestSettingsFileCheck)
#include "TestSettingsFileCheck.moc"
