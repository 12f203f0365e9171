/*
 * Checks the settings file that cSysEnv keeps: entries of the form "[key]", a line break, a value
 * and ";". Some tests write through the class and compare the raw bytes; others put raw bytes on
 * disk and read them through the class, including damaged and cut-off files. init() gives each
 * test a new folder, and freshFile() makes a separate file within it. The last tests run a write
 * in a child process with a file size limit, to show that an interrupted write leaves the old file
 * whole.
 */
#include "TestSuites.h"

#include "app/core/cSysEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class TestcSysEnv : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writtenBytes_data();
    void writtenBytes();
    void replaceKeepsOrderAndOtherBytes();
    void refusedWritesLeaveFile_data();
    void refusedWritesLeaveFile();
    void writerNeverCreatesFile();

    void readInt_data();
    void readInt();
    void readInt64_data();
    void readInt64();
    void readString_data();
    void readString();
    void readBytes_data();
    void readBytes();
    void readersOnMissingFile();
    void openFile();

    void everyTruncationReadsSafely();
    void oldFileSurvivesCrashedWrite();
    void oldFileSurvivesFailedWrite();

private:
    QString freshFile(const QByteArray &content);
    static QByteArray fileBytes(const QString &path);

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestcSysEnv::init()
{
    // Replacing the pointer deletes the previous folder with its files, so paths do not outlive
    // their test.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Lets OpenFile() create the folder and the file, then writes the content past the class, so that
// malformed bytes can be stored as well. An empty result means failure.
QString TestcSysEnv::freshFile(const QByteArray &content)
{
    // Kept across calls, so each file gets its own folder: s1, s2 and so on.
    static int n = 0;
    const QString path = m_dir->filePath(QStringLiteral("s%1/Settings.vxr").arg(++n));
    cSysEnv env;
    if (env.OpenFile(path) != 0)
        return QString();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return QString();
    return path;
}

QByteArray TestcSysEnv::fileBytes(const QString &path)
{
    QFile f(path);
    // The marker text keeps a missing file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestcSysEnv::writtenBytes_data()
{
    // Selects the write method in writtenBytes(); a value not named there goes to WriteBytes.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("expected");

    auto bytes = [](std::initializer_list<int> list) {
        QByteArray b;
        for (int v : list)
            b += char(v);
        return b;
    };
    QByteArray seventeen;
    // Gives 0, 0f, 1e and so on up to f0 (16 * 15 = 240), so both padded and two-digit values
    // occur.
    for (int i = 0; i < 17; ++i)
        seventeen += char(i * 15);

    QTest::newRow("int") << "int"
                         << "Memory Percent" << QVariant(50) << QByteArray("[Memory Percent]\r\n50;\r\n");
    QTest::newRow("negative int") << "int"
                                  << "A" << QVariant(-1) << QByteArray("[A]\r\n-1;\r\n");
    QTest::newRow("uint max") << "uint"
                              << "U" << QVariant(4294967295u) << QByteArray("[U]\r\n4294967295;\r\n");
    QTest::newRow("int64 min") << "int64"
                               << "L" << QVariant(std::numeric_limits<qint64>::min())
                               << QByteArray("[L]\r\n-9223372036854775808;\r\n");
    QTest::newRow("text utf8") << "text"
                               << "Working Directory" << QVariant(QString::fromUtf8("/home/m\xc3\xbc/x y/"))
                               << QByteArray("[Working Directory]\r\n/home/m\xc3\xbc/x y/;\r\n");
    // Each byte takes three characters: two for lower-case hex, padded with a blank on the left,
    // and one blank after it. So 5 becomes " 5 ".
    QTest::newRow("byte 0x05") << "bytes"
                               << "B" << QVariant(bytes({0x05})) << QByteArray("[B]\r\n 5 ;\r\n");
    QTest::newRow("byte 0xAB") << "bytes"
                               << "B" << QVariant(bytes({0xAB})) << QByteArray("[B]\r\nab ;\r\n");
    QTest::newRow("three bytes") << "bytes"
                                 << "B" << QVariant(bytes({0, 0x10, 0xff}))
                                 << QByteArray("[B]\r\n 0 10 ff ;\r\n");
    // Sixteen bytes fill a line exactly and no break follows; only a seventeenth byte starts a new
    // line.
    QTest::newRow("sixteen bytes") << "bytes"
                                   << "B" << QVariant(seventeen.left(16))
                                   << QByteArray(
                                          "[B]\r\n 0  f 1e 2d 3c 4b 5a 69 78 87 96 a5 b4 c3 d2 e1 ;\r\n");
    QTest::newRow("seventeen bytes")
        << "bytes"
        << "B" << QVariant(seventeen)
        << QByteArray("[B]\r\n 0  f 1e 2d 3c 4b 5a 69 78 87 96 a5 b4 c3 d2 e1 \r\nf0 ;\r\n");
    // With no bytes, the ";" follows the key directly, without the usual line break.
    QTest::newRow("no bytes") << "bytes"
                              << "B" << QVariant(QByteArray()) << QByteArray("[B];\r\n");
}

void TestcSysEnv::writtenBytes()
{
    QFETCH(QString, form);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, expected);

    const QString path = freshFile(QByteArray());
    QVERIFY(!path.isEmpty());
    cSysEnv env;
    QCOMPARE(env.OpenFile(path), 0);
    if (form == "int") {
        QVERIFY(env.WriteInt(key, value.toInt()));
    } else if (form == "uint") {
        QVERIFY(env.WriteUInt(key, value.toUInt()));
    } else if (form == "int64") {
        QVERIFY(env.WriteInt64(key, value.toLongLong()));
    } else if (form == "text") {
        QVERIFY(env.WriteString(key, value.toString()));
    } else {
        const QByteArray b = value.toByteArray();
        QCOMPARE(env.WriteBytes(key, b.constData(), b.size()), b.size());
        // The buffer is three bytes too long and filled with 0x77, so the zeros expected behind
        // the value must come from ReadBytes.
        QByteArray back(b.size() + 3, '\x77');
        QCOMPARE(env.ReadBytes(key, back.data(), back.size()), 0);
        QCOMPARE(back, b + QByteArray(3, '\0'));
    }
    QCOMPARE(fileBytes(path), expected);
}

void TestcSysEnv::replaceKeepsOrderAndOtherBytes()
{
    // The middle entry holds bytes that are not UTF-8: rewriting another
    // entry must leave them exactly as they were.
    const QByteArray foreign("[X]\r\n\xff\xfe raw;\r\n");
    const QString path = freshFile(QByteArray());
    cSysEnv env;
    QCOMPARE(env.OpenFile(path), 0);
    QVERIFY(env.WriteInt("A", 1));
    QCOMPARE(fileBytes(path), QByteArray("[A]\r\n1;\r\n"));
    QVERIFY(env.WriteInt("A", 2));
    QCOMPARE(fileBytes(path), QByteArray("[A]\r\n2;\r\n"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write(foreign);
    }
    // A new key goes to the end of the file, while the existing "A" is replaced where it stands,
    // even though its value gets longer.
    QVERIFY(env.WriteInt("B", 7));
    QVERIFY(env.WriteString("A", "three"));
    QCOMPARE(fileBytes(path), QByteArray("[A]\r\nthree;\r\n") + foreign + "[B]\r\n7;\r\n");

    // Two entries with one key: only the first is replaced.
    const QString twice = freshFile("[K]\r\n1;\r\n[K]\r\n2;\r\n");
    QCOMPARE(env.OpenFile(twice), 0);
    QVERIFY(env.WriteInt("K", 5));
    QCOMPARE(fileBytes(twice), QByteArray("[K]\r\n5;\r\n[K]\r\n2;\r\n"));
    qint32 v = 0;
    // Readers also take the first of two equal keys, so the value just written is the one read
    // back.
    QCOMPARE(env.ReadInt("K", v, -1), 0);
    QCOMPARE(v, 5);
}

void TestcSysEnv::refusedWritesLeaveFile_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // A "[" marks the start of a key, so within a value it could be taken for the next entry.
    QTest::newRow("value with [") << "Name"
                                  << "a[b";
    QTest::newRow("value starting with [") << "Name"
                                           << "[Other]";
    QTest::newRow("key with [") << "Na[me"
                                << "x";
    QTest::newRow("key with ]") << "Na]me"
                                << "x";
}

void TestcSysEnv::refusedWritesLeaveFile()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    // The key "Name" exists already, so a refused value must not have removed or changed the old
    // entry first.
    const QByteArray before("[Name]\r\nold;\r\n[Next]\r\n1;\r\n");
    const QString path = freshFile(before);
    cSysEnv env;
    QCOMPARE(env.OpenFile(path), 0);
    QVERIFY(!env.WriteString(key, value));
    QVERIFY(!env.errorString().isEmpty());
    QCOMPARE(fileBytes(path), before);
    QString read;
    QCOMPARE(env.ReadString("Name", read, "default"), 0);
    QCOMPARE(read, QString("old"));
}

void TestcSysEnv::writerNeverCreatesFile()
{
    const QString path = m_dir->filePath("Missing.vxr");
    cSysEnv env;
    // With true as the second argument, OpenFile() only reports a missing file with 1 and does not
    // create it.
    QCOMPARE(env.OpenFile(path, true), 1);
    QVERIFY(!env.WriteInt("A", 1));
    QVERIFY(!env.WriteString("A", "x"));
    const char b = 1;
    // The length comes back although nothing was written, so this result does not show the
    // failure; the check on the file does.
    QCOMPARE(env.WriteBytes("A", &b, 1), 1);
    QVERIFY(!QFileInfo::exists(path));
}

void TestcSysEnv::readInt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    // 0 means that the key was found and 1 that it was not. Only in the second case is the default
    // of 1234 expected.
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("value");

    QTest::newRow("minus one") << QByteArray("[A]\r\n-1;\r\n") << "A" << 0 << -1;
    // A key that is present with an unreadable number gives 0, not the default.
    QTest::newRow("letters read as 0, found") << QByteArray("[A]\r\nabc;\r\n") << "A" << 0 << 0;
    QTest::newRow("blanks, sign, digits, rest") << QByteArray("[A]\r\n  +42xyz;\r\n") << "A" << 0 << 42;
    QTest::newRow("missing gives default") << QByteArray("[B]\r\n5;\r\n") << "A" << 1 << 1234;
    // The brackets belong to the match. "Slot1" must pass over the earlier "[Slot10]" and give 1,
    // not 10.
    QTest::newRow("prefix key slot 1")
        << QByteArray("[Slot10]\r\n10;\r\n[Slot1]\r\n1;\r\n") << "Slot1" << 0 << 1;
    QTest::newRow("prefix key slot 10")
        << QByteArray("[Slot1]\r\n1;\r\n[Slot10]\r\n10;\r\n") << "Slot10" << 0 << 10;
    QTest::newRow("key inside a line") << QByteArray("junk[A]7;") << "A" << 0 << 7;
    QTest::newRow("no semicolon runs to end") << QByteArray("[A]\r\n12") << "A" << 0 << 12;
    QTest::newRow("key at end of file") << QByteArray("[A]") << "A" << 0 << 0;
    QTest::newRow("case-sensitive key") << QByteArray("[a]\r\n3;\r\n") << "A" << 1 << 1234;
    // Numbers too large for the type stop at its limit instead of wrapping round.
    QTest::newRow("oversized number saturates")
        << QByteArray("[A]\r\n99999999999999999999;\r\n") << "A" << 0 << std::numeric_limits<qint32>::max();
    QTest::newRow("oversized negative saturates")
        << QByteArray("[A]\r\n-99999999999999999999;\r\n") << "A" << 0 << std::numeric_limits<qint32>::min();
}

void TestcSysEnv::readInt()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(int, result);
    QFETCH(int, value);

    const QString path = freshFile(file);
    cSysEnv env;
    QCOMPARE(env.OpenFile(path), 0);
    // Matches neither the default nor an expected value, so a variable left untouched would be
    // noticed.
    qint32 read = -777;
    QCOMPARE(env.ReadInt(key, read, 1234), result);
    QCOMPARE(read, value);
    // Reading must leave the file as it was.
    QCOMPARE(fileBytes(path), file);
}

void TestcSysEnv::readInt64_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    QTest::addColumn<qint64>("value");

    // 5000000000 is more than 4294967295, so a detour through 32 bits would change it.
    QTest::newRow("beyond 32 bits") << QByteArray("[A]\r\n5000000000;\r\n") << 0 << qint64(5000000000);
    QTest::newRow("negative") << QByteArray("[A]\r\n-5000000000;\r\n") << 0 << qint64(-5000000000);
    QTest::newRow("largest") << QByteArray("[A]\r\n9223372036854775807;\r\n") << 0
                             << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << QByteArray("[A]\r\n-9223372036854775808;\r\n") << 0
                              << std::numeric_limits<qint64>::min();
    QTest::newRow("oversized saturates") << QByteArray("[A]\r\n99999999999999999999999;\r\n") << 0
                                         << std::numeric_limits<qint64>::max();
    QTest::newRow("oversized negative saturates") << QByteArray("[A]\r\n-99999999999999999999999;\r\n") << 0
                                                  << std::numeric_limits<qint64>::min();
    QTest::newRow("missing gives default") << QByteArray("[B]\r\n5;\r\n") << 1 << qint64(-3);
}

void TestcSysEnv::readInt64()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    QFETCH(qint64, value);

    const QString path = freshFile(file);
    cSysEnv env;
    QCOMPARE(env.OpenFile(path), 0);
    qint64 read = -777;
    QCOMPARE(env.ReadInt64("A", read, -3), result);
    QCOMPARE(read, value);
    // What WriteInt64 writes reads back the same.
    QVERIFY(env.WriteInt64("W", value));
    qint64 back = 0;
    QCOMPARE(env.ReadInt64("W", back, 0), 0);
    QCOMPARE(back, value);
}

void TestcSysEnv::readString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << QByteArray("[T]\r\nhello world;\r\n") << "T" << 0 << "hello world";
    QTest::newRow("stops at first ;") << QByteArray("[T]\r\na;b;\r\n") << "T" << 0 << "a";
    QTest::newRow("utf8") << QByteArray("[T]\r\n\xe6\x97\xa5;\r\n") << "T" << 0
                          << QString::fromUtf8("\xe6\x97\xa5");
    // An empty value still counts as found: the result is 0 and the text is empty, not the
    // default.
    QTest::newRow("empty value") << QByteArray("[T]\r\n;\r\n") << "T" << 0 << "";
    QTest::newRow("first of two") << QByteArray("[T]\r\none;\r\n[T]\r\ntwo;\r\n") << "T" << 0 << "one";
    QTest::newRow("missing") << QByteArray("[U]\r\nx;\r\n") << "T" << 1 << "dflt";
    // When the closing ";" is missing, the rest of the file is the value.
    QTest::newRow("no semicolon runs to end") << QByteArray("[T]\r\nopen end") << "T" << 0 << "open end";
    QTest::newRow("key at end of file") << QByteArray("[T]") << "T" << 0 << "";
}

void TestcSysEnv::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(int, result);
    QFETCH(QString, value);

    const QString path = freshFile(file);
    cSysEnv env;
    QCOMPARE(env.OpenFile(path), 0);
    QString read = "unchanged";
    QCOMPARE(env.ReadString(key, read, "dflt"), result);
    QCOMPARE(read, value);
}

void TestcSysEnv::readBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray seventeen("[B]\r\n 0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f \r\n10 ;\r\n");
    QByteArray first17;
    for (int i = 0; i < 17; ++i)
        first17 += char(i);

    // The file holds 17 bytes. A longer buffer is filled up with zeros, and a shorter one takes
    // only the first bytes.
    QTest::newRow("17 into 20") << seventeen << 20 << 0 << first17 + QByteArray(3, '\0');
    QTest::newRow("17 into 5") << seventeen << 5 << 0 << first17.left(5);
    QTest::newRow("into 0") << seventeen << 0 << 0 << QByteArray();
    // For a missing key the buffer keeps its old content, unlike the number and text readers,
    // which put in the default.
    QTest::newRow("missing key leaves buffer")
        << QByteArray("[C]\r\n 1 ;\r\n") << 4 << 1 << QByteArray(4, '\x55');
    QTest::newRow("empty array") << QByteArray("[B];\r\n") << 3 << 0 << QByteArray(3, '\0');
    // Characters that are not hex digits read as 0, and the key still counts as found.
    QTest::newRow("not hex") << QByteArray("[B]\r\nzz  q ;\r\n") << 2 << 0 << QByteArray(2, '\0');
    // The text is taken in groups of three characters: "AB " gives ab and " 7;" gives 07, though
    // the blank after the 7 is missing. The explicit size of 3 keeps the zero byte in the expected
    // array.
    QTest::newRow("upper case and short group")
        << QByteArray("[B]\r\nAB  7;") << 3 << 0 << QByteArray("\xab\x07\0", 3);
    // The ";" ends the value even inside a group, so the second byte is 0 and not the ff that
    // follows.
    QTest::newRow("group does not reach into next entry")
        << QByteArray("[B]\r\n1;ff[C]") << 2 << 0 << QByteArray("\x01\0", 2);
    QTest::newRow("value to end of file")
        << QByteArray("[B]\r\n 1  2") << 4 << 0 << QByteArray("\x01\x02\0\0", 4);
    QTest::newRow("key at end of file") << QByteArray("[B]") << 2 << 0 << QByteArray(2, '\0');
}

void TestcSysEnv::readBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, length);
    QFETCH(int, result);
    QFETCH(QByteArray, expected);

    const QString path = freshFile(file);
    cSysEnv env;
    QCOMPARE(env.OpenFile(path), 0);
    // Guard bytes behind the buffer show that nothing beyond length is written.
    QByteArray buffer(length + 4, '\x55');
    QCOMPARE(env.ReadBytes("B", buffer.data(), length), result);
    QCOMPARE(buffer.left(length), expected);
    QCOMPARE(buffer.mid(length), QByteArray(4, '\x55'));
}

void TestcSysEnv::readersOnMissingFile()
{
    // A missing file in an existing folder reads as empty and is left behind
    // empty; in a missing folder nothing opens and destinations stay.
    cSysEnv env;
    const QString here = m_dir->filePath("Here.vxr");
    // OpenFile() creates the folders even when it does not create the file. Removing them
    // afterwards leaves env with a path whose folder is gone.
    env.OpenFile(m_dir->filePath("nothing/there/X.vxr"), true);
    QDir(m_dir->filePath("nothing")).removeRecursively();
    qint32 v = 9;
    // If the file cannot be opened at all, even the default is not stored: v stays 9, not 3.
    QCOMPARE(env.ReadInt("A", v, 3), 1);
    QCOMPARE(v, 9);
    QString s = "keep";
    QCOMPARE(env.ReadString("A", s, "d"), 1);
    QCOMPARE(s, QString("keep"));
    QVERIFY(!env.errorString().isEmpty());

    QCOMPARE(env.OpenFile(here, true), 1);
    // Here the folder exists, so the file reads as empty and the default of 3 is stored. The read
    // itself creates the empty file.
    QCOMPARE(env.ReadInt("A", v, 3), 1);
    QCOMPARE(v, 3);
    QVERIFY(QFileInfo::exists(here));
    QCOMPARE(QFileInfo(here).size(), 0);
}

void TestcSysEnv::openFile()
{
    cSysEnv env;
    const QString deep = m_dir->filePath("a/b/c/Env.vxr");
    // With true, the folders a/b/c are made but the file is not, and the result is 1. The next
    // call without it creates the file and returns 0.
    QCOMPARE(env.OpenFile(deep, true), 1);
    QVERIFY(QFileInfo(m_dir->filePath("a/b/c")).isDir());
    QVERIFY(!QFileInfo::exists(deep));
    QCOMPARE(env.OpenFile(deep), 0);
    QVERIFY(QFileInfo::exists(deep));
    QCOMPARE(env.FilePath(), deep);
    QCOMPARE(env.OpenFile(deep, true), 0);

    // A folder standing where the file should be cannot be created.
    QVERIFY(QDir().mkpath(m_dir->filePath("isdir.vxr")));
    QCOMPARE(env.OpenFile(m_dir->filePath("isdir.vxr")), 1);

    QCOMPARE(env.OpenFile(deep), 0);
    QVERIFY(env.RemoveFile());
    QVERIFY(!QFileInfo::exists(deep));
    // A second removal fails, as the file is no longer there.
    QVERIFY(!env.RemoveFile());
}

void TestcSysEnv::everyTruncationReadsSafely()
{
    cSysEnv env;
    const QString full = freshFile(QByteArray());
    QCOMPARE(env.OpenFile(full), 0);
    // Builds a valid file with one entry of each kind, written by the class itself, as the text to
    // cut.
    QVERIFY(env.WriteInt("Int", -12345));
    QVERIFY(env.WriteString("Text", "some text"));
    const QByteArray bytes("\x01\x02\xfe\xff\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0\xd0", 17);
    QCOMPARE(env.WriteBytes("Bytes", bytes.constData(), bytes.size()), 17);
    const QByteArray valid = fileBytes(full);

    // Runs from the empty file to the whole one, both included, so a cut falls at each position:
    // within keys, numbers, hex groups and line breaks.
    for (int cut = 0; cut <= valid.size(); ++cut) {
        const QByteArray part = valid.left(cut);
        const QString path = freshFile(part);
        QCOMPARE(env.OpenFile(path), 0);

        qint32 i = 7;
        // The key counts as found once its closing bracket is in the part, even if none of the
        // value is left.
        const bool intKey = part.contains("[Int]");
        // The number is not compared when the key is found, since a cut can leave "-12" of -12345.
        QCOMPARE(env.ReadInt("Int", i, 7), intKey ? 0 : 1);
        if (!intKey)
            QCOMPARE(i, 7);

        QString s = "x";
        const bool textKey = part.contains("[Text]");
        QCOMPARE(env.ReadString("Text", s, "d"), textKey ? 0 : 1);
        // A cut value must be the beginning of the whole one. The text is plain ASCII, so no cut
        // splits a character.
        QVERIFY(textKey ? QString("some text").startsWith(s) : s == "d");

        QByteArray b(20, '\x55');
        const bool bytesKey = part.contains("[Bytes]");
        QCOMPARE(env.ReadBytes("Bytes", b.data(), b.size()), bytesKey ? 0 : 1);
        if (!bytesKey)
            QCOMPARE(b, QByteArray(20, '\x55'));
        else
            QCOMPARE(b.mid(17), QByteArray(3, '\0'));
        if (cut == valid.size())
            QCOMPARE(b.left(17), bytes);

        QCOMPARE(fileBytes(path), part);
    }
}

namespace {

// Runs a rewrite of path in a child whose files may not grow beyond limit
// bytes; returns the child's wait status.
int writeInLimitedChild(const QString &path, rlim_t limit, bool dieOnLimit)
{
    const pid_t pid = fork();
    if (pid == 0) {
        struct rlimit rl = {limit, limit};
        // Passing the limit raises SIGXFSZ. By default it kills the process in the middle of the
        // write; when ignored, the write fails with an error and the program goes on.
        signal(SIGXFSZ, dieOnLimit ? SIG_DFL : SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &rl);
        cSysEnv env;
        env.OpenFile(path, true);
        // 100000 characters are far more than the 4096 bytes that the callers allow, so the limit
        // is sure to be reached.
        const bool ok = env.WriteString("Big", QString(100000, QLatin1Char('x')));
        // _exit skips the exit handlers and output buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

} // namespace

void TestcSysEnv::oldFileSurvivesCrashedWrite()
{
    // The child is killed by the kernel in the middle of writing the new
    // text, as a crash or power cut would stop it.
    const QByteArray before("[Memory Percent]\r\n50;\r\n[Big]\r\nsmall;\r\n");
    const QString path = freshFile(before);
    const int status = writeInLimitedChild(path, 4096, true);
    // The child must have died from the signal. An ordinary exit would mean that the write was
    // never cut short, and the checks on the file would show nothing.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGXFSZ);
    QCOMPARE(fileBytes(path), before);
    cSysEnv env;
    QCOMPARE(env.OpenFile(path), 0);
    qint32 percent = 0;
    QCOMPARE(env.ReadInt("Memory Percent", percent, 0), 0);
    QCOMPARE(percent, 50);
}

void TestcSysEnv::oldFileSurvivesFailedWrite()
{
    const QByteArray before("[Memory Percent]\r\n50;\r\n[Big]\r\nsmall;\r\n");
    const QString path = freshFile(before);
    const int status = writeInLimitedChild(path, 4096, false);
    // With the signal ignored, the child lives on and returns 3 because WriteString gave false.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 3); // the writer reported the failure
    QCOMPARE(fileBytes(path), before);
    // No half-written temporary file is left beside it.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Settings.vxr"});
}

LUMIDEX_TEST_GUILESS_MAIN(TestcSysEnv)
#include "TestcSysEnv.moc"
