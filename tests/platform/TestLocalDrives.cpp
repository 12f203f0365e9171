/*
 * Checks which file systems count as local and how a path leads to its drive. The classification
 * rows pass device and type as plain strings, so network and FUSE cases need no real mounts. The
 * remaining tests ask the machine they run on and therefore assert relations between figures, not
 * fixed values; they expect the root file system to be local.
 */
#include "TestSuites.h"

#include "platform/LocalDrives.h"

#include <QtTest>

using namespace platform;

class TestLocalDrives : public QObject
{
    Q_OBJECT

private slots:
    void classification_data();
    void classification();
    void listOnThisMachine();
    void driveOfMissingPathIsItsParents();
    void emptyPath();
};

void TestLocalDrives::classification_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("local");

    QTest::newRow("ext4 disk") << "/dev/sda1"
                               << "ext4" << true;
    QTest::newRow("nvme btrfs") << "/dev/nvme0n1p2"
                                << "btrfs" << true;
    QTest::newRow("ntfs through fuse") << "/dev/sdb1"
                                       << "fuseblk" << true;
    QTest::newRow("container overlay") << "overlay"
                                       << "overlay" << true;
    QTest::newRow("tmpfs") << "tmpfs"
                           << "tmpfs" << true;
    // A ZFS dataset has neither a /dev path nor a leading slash, so the type has to decide.
    QTest::newRow("zfs dataset") << "rpool/home"
                                 << "zfs" << true;
    QTest::newRow("nfs") << "server:/export"
                         << "nfs" << false;
    QTest::newRow("nfs4") << "server:/export"
                          << "nfs4" << false;
    QTest::newRow("cifs") << "//server/share"
                          << "cifs" << false;
    QTest::newRow("smb3") << "//server/share"
                          << "smb3" << false;
    QTest::newRow("sshfs") << "user@host:/home"
                           << "fuse.sshfs" << false;
    // The device alone would pass for a local disk; a network type must outweigh it.
    QTest::newRow("network type on a device path") << "/dev/sdc1"
                                                   << "nfs" << false;
    // Neither the type nor the device is familiar, and the answer in doubt is "not local".
    QTest::newRow("unknown deviceless fuse") << "rclone-remote:"
                                             << "fuse.somefs" << false;
    QTest::newRow("proc") << "proc"
                          << "proc" << false;
    QTest::newRow("nothing known") << ""
                                   << "" << false;
}

void TestLocalDrives::classification()
{
    QFETCH(QString, device);
    QFETCH(QString, type);
    QTEST(isLocalFileSystem(device, type), "local");
}

void TestLocalDrives::listOnThisMachine()
{
    const QList<DriveInfo> drives = listLocalDrives();
    bool sawRoot = false;
    for (const DriveInfo &drive : drives) {
        QVERIFY2(drive.local, qPrintable(drive.root));
        QVERIFY(drive.totalBytes > 0);
        QVERIFY(drive.freeBytes >= 0 && drive.freeBytes <= drive.totalBytes);
        // Mount tables write a space in a path as \040, so a backslash in a root hints at an
        // escape that was not decoded.
        QVERIFY(!drive.root.contains(QLatin1Char('\\')));
        QVERIFY(!drive.root.startsWith(QLatin1String("/proc")));
        sawRoot = sawRoot || drive.root == QLatin1String("/");
    }
    // Also catches an empty list, for which the loop above would check nothing.
    QVERIFY(sawRoot);

    const DriveInfo root = driveOfPath(QStringLiteral("/"));
    QCOMPARE(root.root, QStringLiteral("/"));
    QVERIFY(root.local);
    QVERIFY(isLocalPath(QStringLiteral("/")));
    QVERIFY(freeBytesAt(QStringLiteral("/")) >= 0);
}

void TestLocalDrives::driveOfMissingPathIsItsParents()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const DriveInfo existing = driveOfPath(dir.path());
    QVERIFY(!existing.root.isEmpty());
    // Three levels are missing, so the answer has to come from the nearest existing directory,
    // which is dir itself.
    const DriveInfo missing = driveOfPath(dir.filePath(QStringLiteral("not/yet/made")));
    QCOMPARE(missing.root, existing.root);
    QCOMPARE(missing.device, existing.device);
    QCOMPARE(freeBytesAt(dir.filePath(QStringLiteral("not/yet/made"))) >= 0, true);
}

void TestLocalDrives::emptyPath()
{
    QVERIFY(driveOfPath(QString()).root.isEmpty());
    QVERIFY(!isLocalPath(QString()));
    // -1 stands for "unknown" and stays distinct from 0, the answer for a full disk.
    QCOMPARE(freeBytesAt(QString()), qint64(-1));
}

LUMIDEX_TEST_GUILESS_MAIN(TestLocalDrives)
#include "TestLocalDrives.moc"
