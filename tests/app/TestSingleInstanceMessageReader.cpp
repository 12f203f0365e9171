/*
 * Checks how a message reader turns bytes into strings when they come whole, in pieces, damaged or
 * cut short, and which strings count as files to open. The helpers word, header and text build
 * messages by hand: two 8-byte markers and an 8-byte count, then for each string an 8-byte length
 * and its bytes. Feed reports NeedMore, Complete or Malformed as bytes arrive; Finish says that no
 * more will come. Strings read before an error remain available.
 */
#include "TestSuites.h"

#include "app/core/SingleInstanceMessageReader.h"

#include <QDataStream>
#include <QtTest>

using Reader = SingleInstanceMessageReader;
using State = Reader::State;

Q_DECLARE_METATYPE(Reader::State)

namespace {

// QDataStream writes the highest byte first by default: word(2) is seven zero bytes and then 2.
QByteArray word(quint64 value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}

QByteArray header(quint64 count, qint64 m1 = Reader::kMarker1, qint64 m2 = Reader::kMarker2)
{
    return word(quint64(m1)) + word(quint64(m2)) + word(count);
}

// Counts bytes, not characters, and adds no terminator: text("abc") is 11 bytes long.
QByteArray text(const QByteArray &s)
{
    return word(quint64(s.size())) + s;
}

} // namespace

class TestSingleInstanceMessageReader : public QObject
{
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void byteByByte();
    void remainderStartsTheNextMessage();
    void filesToOpen_data();
    void filesToOpen();
};

// afterFeed is the state while more bytes could still come, afterFinish the one after the end.
// NeedMore therefore turns into Malformed, while the other two states stay as they are.
void TestSingleInstanceMessageReader::messages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<State>("afterFeed");
    QTest::addColumn<State>("afterFinish");
    QTest::addColumn<QStringList>("strings");

    const QByteArray program = "/usr/bin/launcher";
    const QByteArray file = "/data/run1.LNW";
    QTest::newRow("two strings") << Reader::Compose({program, file}) << State::Complete << State::Complete
                                 << QStringList{QString(program), QString(file)};
    QTest::newRow("count one takes no string")
        << Reader::Compose({file}) << State::Complete << State::Complete << QStringList();
    QTest::newRow("count zero") << header(0) << State::Complete << State::Complete << QStringList();
    QTest::newRow("empty") << QByteArray() << State::NeedMore << State::Malformed << QStringList();
    QTest::newRow("short header") << header(2).left(20) << State::NeedMore << State::Malformed
                                  << QStringList();
    QTest::newRow("wrong first marker") << header(2, 0x1234) + text(program) + text(file) << State::Malformed
                                        << State::Malformed << QStringList();
    QTest::newRow("wrong second marker")
        << header(2, Reader::kMarker1, 0) << State::Malformed << State::Malformed << QStringList();
    QTest::newRow("absurd count") << header(quint64(1) << 60) + text(file) << State::Malformed
                                  << State::Malformed << QStringList();
    // 200000 is more than the 64 * 1024 = 65536 that messages() gives the reader as its limit, so
    // the header alone is enough to refuse it.
    QTest::newRow("count beyond the limit")
        << header(200000) << State::Malformed << State::Malformed << QStringList();
    QTest::newRow("length beyond the limit")
        << header(2) + text(program) + word(quint64(1) << 40) + "abc" << State::Malformed << State::Malformed
        << QStringList{QString(program)};
    // Read as unsigned, -5 is 2^64 - 5 and so far beyond the limit.
    QTest::newRow("negative length") << header(2) + word(quint64(-5)) + "abc" << State::Malformed
                                     << State::Malformed << QStringList();
    // 4000 is within the limit, so the reader has to wait for the missing bytes; the end of input
    // is what makes this an error.
    QTest::newRow("length beyond the data")
        << header(2) + text(program) + word(4000) + "only a few" << State::NeedMore << State::Malformed
        << QStringList{QString(program)};
    QTest::newRow("fewer strings than counted")
        << header(3) + text(program) + text(file) << State::NeedMore << State::Malformed
        << QStringList{QString(program), QString(file)};
    // The length 13 covers the 8 bytes before the NUL, the NUL and the 4 after it; the string ends
    // at the NUL.
    QTest::newRow("string cut at NUL") << Reader::Compose({"a", QByteArray("/x/y.lnw\0tail", 13)})
                                       << State::Complete << State::Complete << QStringList{"a", "/x/y.lnw"};
    // The bytes ff and fe never occur in UTF-8. The string is dropped, yet the one after it is
    // still read and the message stays Complete.
    QTest::newRow("not UTF-8 left out") << Reader::Compose({"a", "/x/\xff\xfe.lnw", file}) << State::Complete
                                        << State::Complete << QStringList{"a", QString(file)};
    QTest::newRow("non-Latin file name")
        << Reader::Compose({"a", "/d/\xe6\xb8\xac\xe8\xa9\xa6.lnw"}) << State::Complete << State::Complete
        << QStringList{"a", QString::fromUtf8("/d/\xe6\xb8\xac\xe8\xa9\xa6.lnw")};
}

void TestSingleInstanceMessageReader::messages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(State, afterFeed);
    QFETCH(State, afterFinish);
    QFETCH(QStringList, strings);

    Reader reader(64 * 1024);
    QCOMPARE(reader.Feed(bytes), afterFeed);
    QCOMPARE(reader.Finish(), afterFinish);
    QCOMPARE(reader.Strings(), strings);
    QCOMPARE(reader.ErrorString().isEmpty(), afterFinish == State::Complete);
}

void TestSingleInstanceMessageReader::byteByByte()
{
    const QByteArray message = Reader::Compose({"/bin/x", "/a/b.lnw", "/c/d.lnw"});
    Reader reader;
    for (int i = 0; i < message.size() - 1; ++i)
        QCOMPARE(reader.Feed(message.mid(i, 1)), State::NeedMore);
    QCOMPARE(reader.Feed(message.right(1)), State::Complete);
    QCOMPARE(reader.Strings(), (QStringList{"/bin/x", "/a/b.lnw", "/c/d.lnw"}));
}

void TestSingleInstanceMessageReader::remainderStartsTheNextMessage()
{
    const QByteArray first = Reader::Compose({"/one.lnw"});
    const QByteArray second = Reader::Compose({"p", "/two.lnw"});
    Reader reader;
    QCOMPARE(reader.Feed(first + second.left(10)), State::Complete);
    // The remainder is the start of the next message and has to go into the new reader before
    // later bytes. Its 10 bytes are the first marker and 2 bytes of the second.
    const QByteArray rest = reader.TakeRemainder();
    QCOMPARE(rest, second.left(10));
    Reader next;
    next.Feed(rest);
    QCOMPARE(next.Feed(second.mid(10)), State::Complete);
    QCOMPARE(next.Strings(), (QStringList{"p", "/two.lnw"}));
}

void TestSingleInstanceMessageReader::filesToOpen_data()
{
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QStringList>("files");
    // The choice rests on the extension, in upper or lower case, and not on the position: "/2.lnw"
    // is the first string of a later row and is still returned.
    QTest::newRow("program and upper-case file")
        << QStringList{"/usr/bin/tool", "/data/a.LNW"} << QStringList{"/data/a.LNW"};
    QTest::newRow("other extensions ignored")
        << QStringList{"/x/a.VKW", "/x/b.lnw.bak", "/x/c.lnw"} << QStringList{"/x/c.lnw"};
    QTest::newRow("order kept") << QStringList{"/2.lnw", "/1.Lnw"} << QStringList{"/2.lnw", "/1.Lnw"};
    QTest::newRow("none") << QStringList() << QStringList();
}

void TestSingleInstanceMessageReader::filesToOpen()
{
    QFETCH(QStringList, strings);
    QFETCH(QStringList, files);
    QCOMPARE(Reader::FilesToOpen(strings), files);
}

LUMIDEX_TEST_GUILESS_MAIN(TestSingleInstanceMessageReader)
#include "TestSingleInstanceMessageReader.moc"
