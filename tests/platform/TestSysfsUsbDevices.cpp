/*
 * Checks how USB ids are read from a sysfs-like tree. The parser is first tried on bare texts,
 * then the reader on folders built in a temporary directory, so no real hardware or /sys is
 * involved. Each tree is written in full before the reader runs, and the returned list is compared
 * by ids, path and order.
 */
#include "TestSuites.h"

#include "platform/SysfsUsbDevices.h"

#include <QtTest>

using namespace platform;

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    // The file closes when it leaves scope, so its text is on disk before the caller goes on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestSysfsUsbDevices : public QObject
{
    Q_OBJECT

private slots:
    void parseIdText_data();
    void parseIdText();
    void readsDeviceEntries_data();
    void readsDeviceEntries();
    void treeLikeTheKernels();
    void missingRoot();
};

void TestSysfsUsbDevices::parseIdText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("id");

    QTest::newRow("kernel form") << QByteArray("6d1e\n") << true << 0x6d1e;
    QTest::newRow("upper case") << QByteArray("04B4") << true << 0x04b4;
    QTest::newRow("short") << QByteArray("1\n") << true << 1;
    QTest::newRow("highest") << QByteArray("ffff") << true << 0xffff;
    QTest::newRow("spaces around") << QByteArray("  0100 \n") << true << 0x0100;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("only newline") << QByteArray("\n") << false << 0;
    // Hex 10000 is 65536, one more than quint16 can hold.
    QTest::newRow("five digits") << QByteArray("10000") << false << 0;
    QTest::newRow("not hex") << QByteArray("zzzz") << false << 0;
    // Qt's own base 16 conversion accepts this prefix, so calling it alone would not refuse the
    // text.
    QTest::newRow("0x prefix") << QByteArray("0x1e") << false << 0;
    QTest::newRow("sign") << QByteArray("-1") << false << 0;
    QTest::newRow("inner space") << QByteArray("6d 1e") << false << 0;
    // The explicit length keeps the zero byte and the e after it; without it the array would end
    // at 6d, a valid id.
    QTest::newRow("zero byte") << QByteArray("6d\0e", 4) << false << 0;
}

void TestSysfsUsbDevices::parseIdText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, id);
    // A start value that no row expects shows that a refused text leaves the output untouched.
    quint16 parsed = 0x5555;
    QCOMPARE(parseUsbIdText(text, &parsed), ok);
    if (ok)
        QCOMPARE(int(parsed), id);
    else
        QCOMPARE(parsed, quint16(0x5555));
}

void TestSysfsUsbDevices::readsDeviceEntries_data()
{
    // A null text means the file is not there.
    QTest::addColumn<QByteArray>("vendor");
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<bool>("listed");

    QTest::newRow("device") << QByteArray("6d1e\n") << QByteArray("0100\n") << true;
    QTest::newRow("interface without ids") << QByteArray() << QByteArray() << false;
    QTest::newRow("no product") << QByteArray("04b4\n") << QByteArray() << false;
    QTest::newRow("no vendor") << QByteArray() << QByteArray("8613\n") << false;
    // QByteArray("") is empty but not null, so the file is created with nothing in it, unlike in
    // the row above.
    QTest::newRow("half written") << QByteArray("") << QByteArray("8613\n") << false;
    QTest::newRow("garbage vendor") << QByteArray("\xff\xfe??") << QByteArray("8613\n") << false;
    // Each byte is a valid digit, so the length alone is the reason to refuse it.
    QTest::newRow("oversized file") << QByteArray(5000, '0') << QByteArray("8613\n") << false;
}

void TestSysfsUsbDevices::readsDeviceEntries()
{
    QFETCH(QByteArray, vendor);
    QFETCH(QByteArray, product);
    QFETCH(bool, listed);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString entry = root.filePath(QStringLiteral("1-2"));
    QVERIFY(QDir().mkpath(entry));
    if (!vendor.isNull())
        writeFile(entry + QStringLiteral("/idVendor"), vendor);
    if (!product.isNull())
        writeFile(entry + QStringLiteral("/idProduct"), product);

    const QList<UsbDeviceId> devices = readSysfsUsbDevices(root.path());
    QCOMPARE(devices.size(), listed ? 1 : 0);
    if (listed) {
        QCOMPARE(devices.at(0).vendorId, quint16(0x6d1e));
        QCOMPARE(devices.at(0).productId, quint16(0x0100));
        QCOMPARE(devices.at(0).sysPath, entry);
    }
}

void TestSysfsUsbDevices::treeLikeTheKernels()
{
    // Root hubs, a device on a hub port, its interfaces, and a stray file.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The entries are out of order here, while the expected list is sorted by name: 1-1, 1-1.4,
    // usb1, usb2.
    const struct
    {
        const char *entry;
        const char *vendor;
        const char *product;
    } tree[] = {{"usb2", "1d6b", "0003"}, {"usb1", "1d6b", "0002"},        {"1-1.4", "04b4", "8613"},
                {"1-1", "05e3", "0610"},  {"1-1.4:1.0", nullptr, nullptr}, {"1-0:1.0", nullptr, nullptr}};
    for (const auto &node : tree) {
        const QString folder = root.filePath(QString::fromLatin1(node.entry));
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + QStringLiteral("/uevent"), "DEVTYPE=usb_device\n");
        // Interfaces have a null vendor and get only a uevent file, so the missing id files keep
        // them off the list.
        if (node.vendor) {
            writeFile(folder + QStringLiteral("/idVendor"), QByteArray(node.vendor) + '\n');
            writeFile(folder + QStringLiteral("/idProduct"), QByteArray(node.product) + '\n');
        }
    }
    writeFile(root.filePath(QStringLiteral("idVendor")), "ffff\n");

    // The root ends in a slash, yet the expected paths hold single separators.
    const QList<UsbDeviceId> devices = readSysfsUsbDevices(root.path() + QStringLiteral("/"));
    const QList<UsbDeviceId> expected = {
        {0x05e3, 0x0610, root.filePath(QStringLiteral("1-1"))},
        {0x04b4, 0x8613, root.filePath(QStringLiteral("1-1.4"))},
        {0x1d6b, 0x0002, root.filePath(QStringLiteral("usb1"))},
        {0x1d6b, 0x0003, root.filePath(QStringLiteral("usb2"))},
    };
    QCOMPARE(devices.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(devices.at(i) == expected.at(i), qPrintable(devices.at(i).sysPath));
}

void TestSysfsUsbDevices::missingRoot()
{
    QTemporaryDir root;
    QVERIFY(readSysfsUsbDevices(root.filePath(QStringLiteral("no-such-bus"))).isEmpty());
    // QDir takes an empty path as the current folder, so this case must not turn into a listing of
    // it.
    QVERIFY(readSysfsUsbDevices(QString()).isEmpty());
}

LUMIDEX_TEST_GUILESS_MAIN(TestSysfsUsbDevices)
#include "TestSysfsUsbDevices.moc"
