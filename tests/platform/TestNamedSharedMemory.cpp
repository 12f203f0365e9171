/*
 * Covers the life of a named shared memory object: creating, opening, writing through several
 * views, removing the name, and the names and sizes that are refused. The thread through the tests
 * is that a name and the views attached to it end separately: the creator takes the name away when
 * it closes or is destroyed, while views already open keep their data. init builds a name per
 * process and test function, and cleanup removes it after each case, so the rows of a data-driven
 * test can share it.
 */
#include "TestSuites.h"

#include "platform/NamedSharedMemory.h"

#include <QtTest>

#include <cstring>
#include <unistd.h>

using namespace platform;

class TestNamedSharedMemory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void createThenOpenShareData();
    void creatorRemovesName();
    void viewOutlivesRemovedName();
    void createRefusesExistingName();
    void openMissingFails();
    void leadingSlashIsTheSameName();
    void refusedNames_data();
    void refusedNames();
    void refusedSizes_data();
    void refusedSizes();
    void closeKeepsSuccessorsName();

private:
    QString m_name;
};

void TestNamedSharedMemory::init()
{
    // Unique per process and case, so parallel test runs never meet.
    m_name = QStringLiteral("lumidex-test-%1-%2").arg(::getpid()).arg(QTest::currentTestFunction());
}

void TestNamedSharedMemory::cleanup()
{
    // The result is ignored, since many cases have already removed the name. QtTest calls this
    // after a failed case too, so an aborted test does not leave its object behind.
    NamedSharedMemory::remove(m_name);
}

void TestNamedSharedMemory::createThenOpenShareData()
{
    NamedSharedMemory writer;
    // 5000 is not a multiple of the usual 4096-byte page, so size() has to report the requested
    // size and not the 8192 bytes the mapping would round up to.
    QVERIFY2(writer.create(m_name, 5000), qPrintable(writer.errorString()));
    QVERIFY(writer.isCreator());
    QVERIFY(!writer.isReadOnly());
    QCOMPARE(writer.size(), qint64(5000));
    const char *zeros = static_cast<const char *>(writer.constData());
    QCOMPARE(std::count(zeros, zeros + 5000, '\0'), 5000L);
    // Twelve characters plus the zero, which ends the string when the reader turns it into a
    // QByteArray below.
    std::memcpy(writer.data(), "decoded rows\0", 13);
    // Index 4999 is the last valid byte; reading it back through the other view shows that the
    // whole length is shared.
    static_cast<char *>(writer.data())[4999] = 'Z';

    NamedSharedMemory reader;
    QVERIFY2(reader.open(m_name), qPrintable(reader.errorString()));
    QVERIFY(reader.isReadOnly());
    QVERIFY(!reader.isCreator());
    QCOMPARE(reader.size(), qint64(5000));
    QCOMPARE(QByteArray(static_cast<const char *>(reader.constData())), QByteArray("decoded rows"));
    QCOMPARE(static_cast<const char *>(reader.constData())[4999], 'Z');

    // A writable view writes through to every other view.
    NamedSharedMemory editor;
    // false asks for a writable view; without the argument, as for the reader above, the view is
    // read-only.
    QVERIFY(editor.open(m_name, false));
    static_cast<char *>(editor.data())[0] = 'D';
    QCOMPARE(static_cast<const char *>(reader.constData())[0], 'D');
    QCOMPARE(static_cast<const char *>(writer.constData())[0], 'D');
}

void TestNamedSharedMemory::creatorRemovesName()
{
    {
        NamedSharedMemory creator;
        QVERIFY(creator.create(m_name, 16));
        QVERIFY(NamedSharedMemory::exists(m_name));
        NamedSharedMemory opener;
        QVERIFY(opener.open(m_name));
        opener.close();
        QVERIFY(!opener.isAttached());
        // An opener that closes gives up only its own view; the name stays with the creator.
        QVERIFY(NamedSharedMemory::exists(m_name));
    }
    QVERIFY(!NamedSharedMemory::exists(m_name));

    NamedSharedMemory creator;
    QVERIFY(creator.create(m_name, 16));
    // An explicit close removes the name at once, without waiting for the destructor.
    creator.close();
    QVERIFY(!NamedSharedMemory::exists(m_name));
}

void TestNamedSharedMemory::viewOutlivesRemovedName()
{
    NamedSharedMemory reader;
    {
        NamedSharedMemory creator;
        QVERIFY(creator.create(m_name, 4096));
        std::memcpy(creator.data(), "kept", 5);
        // Has to happen while the creator still exists, because the name can no longer be opened
        // afterwards.
        QVERIFY(reader.open(m_name));
    }
    QVERIFY(!NamedSharedMemory::exists(m_name));
    QCOMPARE(QByteArray(static_cast<const char *>(reader.constData())), QByteArray("kept"));
}

void TestNamedSharedMemory::createRefusesExistingName()
{
    NamedSharedMemory first;
    QVERIFY(first.create(m_name, 64));
    NamedSharedMemory second;
    QVERIFY(!second.create(m_name, 64));
    QVERIFY(second.errorString().contains(QLatin1String("exists")));
    QVERIFY(!second.isAttached());
    // The failed attempt must not take the name from its owner.
    QVERIFY(NamedSharedMemory::exists(m_name));
}

void TestNamedSharedMemory::openMissingFails()
{
    NamedSharedMemory memory;
    QVERIFY(!memory.open(m_name));
    QVERIFY(!memory.errorString().isEmpty());
    QVERIFY(!memory.isAttached());
    QVERIFY(memory.data() == nullptr);
    QCOMPARE(memory.size(), qint64(0));
    // A failed open must not create the object as a side effect.
    QVERIFY(!NamedSharedMemory::exists(m_name));
}

void TestNamedSharedMemory::leadingSlashIsTheSameName()
{
    NamedSharedMemory creator;
    // Created with the slash and opened without it: systemName adds the slash if it is missing, so
    // both spellings lead to one object.
    QVERIFY(creator.create(QLatin1Char('/') + m_name, 32));
    NamedSharedMemory opener;
    QVERIFY(opener.open(m_name));
    QCOMPARE(NamedSharedMemory::systemName(m_name), ('/' + m_name).toUtf8());
}

void TestNamedSharedMemory::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("only slash") << QStringLiteral("/");
    QTest::newRow("slash inside") << QStringLiteral("a/b");
    QTest::newRow("path escape") << QStringLiteral("../etc/passwd");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("two leading slashes") << QStringLiteral("//name");
    // Passed on as a C string, this name would end at the zero and silently mean "ab".
    QTest::newRow("zero character") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    QTest::newRow("too long") << QString(NamedSharedMemory::maxNameBytes + 1, QLatin1Char('x'));
    // The limit counts bytes, not characters. U+00E9 takes two bytes in UTF-8, so half the limit
    // plus one character is already too long: with a limit of 100, 51 characters would make 102
    // bytes.
    QTest::newRow("too long in UTF-8") << QString(NamedSharedMemory::maxNameBytes / 2 + 1, QChar(0xE9));
}

void TestNamedSharedMemory::refusedNames()
{
    QFETCH(QString, name);
    QString reason;
    // An empty result is the sign of a refusal; the reason pointer is optional, as the call
    // without it in the previous test shows.
    QVERIFY(NamedSharedMemory::systemName(name, &reason).isEmpty());
    QVERIFY(!reason.isEmpty());
    NamedSharedMemory memory;
    QVERIFY(!memory.create(name, 16));
    // create has to pass on the same reason that systemName gives, so the two cannot drift apart
    // in what they refuse.
    QCOMPARE(memory.errorString(), reason);
    QVERIFY(!memory.open(name));
    QVERIFY(!NamedSharedMemory::exists(name));
    QVERIFY(!NamedSharedMemory::remove(name));
}

void TestNamedSharedMemory::refusedSizes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("negative") << qint64(-1);
    // 2^62 is a positive qint64 and so passes a mere sign check, yet no process can map that much.
    // The name must not remain after this failure either.
    QTest::newRow("beyond any address space") << (qint64(1) << 62);
}

void TestNamedSharedMemory::refusedSizes()
{
    QFETCH(qint64, size);
    NamedSharedMemory memory;
    QVERIFY(!memory.create(m_name, size));
    QVERIFY(!memory.errorString().isEmpty());
    QVERIFY(!NamedSharedMemory::exists(m_name));
}

void TestNamedSharedMemory::closeKeepsSuccessorsName()
{
    // A creator that lost its name to a successor must not remove the
    // successor's object when it closes.
    NamedSharedMemory stale;
    QVERIFY(stale.create(m_name, 16));
    QVERIFY(NamedSharedMemory::remove(m_name));
    NamedSharedMemory successor;
    QVERIFY(successor.create(m_name, 16));
    // stale still counts as the creator of its own object, so closing has to tell whether the name
    // still refers to that object; removing by name alone would delete the successor's.
    stale.close();
    QVERIFY(NamedSharedMemory::exists(m_name));
}

LUMIDEX_TEST_GUILESS_MAIN(TestNamedSharedMemory)
#include "TestNamedSharedMemory.moc"
