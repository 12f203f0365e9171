/*
 * Describes mounted volumes through QStorageInfo and decides which of them count as local. The
 * listing and the path lookup fill their result in the same helper, so the local flag follows one
 * rule in both, and the two path queries at the end only read that lookup. The listing filters
 * further, whereas a lookup can also return network, read-only or system mounts.
 */
#include "platform/LocalDrives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

namespace {

// Matches the whole type name, case included. A FUSE type not listed here still fails the local
// test unless its device lies under /dev/.
bool isNetworkType(const QString &type)
{
    static const QStringList networkTypes = {QStringLiteral("nfs"),
                                             QStringLiteral("nfs4"),
                                             QStringLiteral("cifs"),
                                             QStringLiteral("smb3"),
                                             QStringLiteral("smbfs"),
                                             QStringLiteral("ncpfs"),
                                             QStringLiteral("afs"),
                                             QStringLiteral("coda"),
                                             QStringLiteral("9p"),
                                             QStringLiteral("ceph"),
                                             QStringLiteral("glusterfs"),
                                             QStringLiteral("lustre"),
                                             QStringLiteral("gpfs"),
                                             QStringLiteral("beegfs"),
                                             QStringLiteral("davfs"),
                                             QStringLiteral("sshfs"),
                                             QStringLiteral("fuse.sshfs"),
                                             QStringLiteral("fuse.rclone"),
                                             QStringLiteral("fuse.s3fs"),
                                             QStringLiteral("fuse.davfs2"),
                                             QStringLiteral("fuse.glusterfs"),
                                             QStringLiteral("fuse.curlftpfs"),
                                             QStringLiteral("fuse.gvfsd-fuse")};
    return networkTypes.contains(type);
}

// File systems that live on this machine without a device node of their own.
bool isDevicelessLocalType(const QString &type)
{
    static const QStringList types = {QStringLiteral("overlay"), QStringLiteral("tmpfs"),
                                      QStringLiteral("ramfs"), QStringLiteral("zfs"), QStringLiteral("aufs")};
    return types.contains(type);
}

bool isSystemMountPoint(const QString &root)
{
    static const QStringList systemRoots = {QStringLiteral("/run"), QStringLiteral("/dev"),
                                            QStringLiteral("/proc"), QStringLiteral("/sys")};
    for (const QString &system : systemRoots) {
        // The added slash limits the match to real subdirectories: /run/media is a system mount,
        // /runtime is not.
        if (root == system || root.startsWith(system + QLatin1Char('/')))
            return true;
    }
    return false;
}

DriveInfo driveFrom(const QStorageInfo &volume)
{
    DriveInfo drive;
    drive.root = QDir::fromNativeSeparators(volume.rootPath());
    drive.device = QString::fromLocal8Bit(volume.device());
    drive.fileSystemType = QString::fromLatin1(volume.fileSystemType());
    // Needs the device and type set just above.
    drive.local = isLocalFileSystem(drive.device, drive.fileSystemType);
    drive.totalBytes = volume.bytesTotal();
    drive.freeBytes = volume.bytesAvailable();
    return drive;
}

} // namespace

bool isLocalFileSystem(const QString &device, const QString &fileSystemType)
{
    // The network check comes first, so it wins over any device name. An ext4 volume on /dev/sda1
    // passes the next test by its device, a tmpfs by its type; an empty type is refused.
    if (fileSystemType.isEmpty() || isNetworkType(fileSystemType))
        return false;
    return device.startsWith(QLatin1String("/dev/")) || isDevicelessLocalType(fileSystemType);
}

QList<DriveInfo> listLocalDrives()
{
    QList<DriveInfo> drives;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        const DriveInfo drive = driveFrom(volume);
        if (drive.local && drive.totalBytes > 0 && !isSystemMountPoint(drive.root))
            drives.append(drive);
    }
    return drives;
}

DriveInfo driveOfPath(const QString &path)
{
    DriveInfo none{QString(), QString(), QString(), false, 0, 0};
    if (path.isEmpty())
        return none;
    // A relative path is resolved against the current directory.
    QFileInfo info(QDir::fromNativeSeparators(path));
    QString existing = info.absoluteFilePath();
    // With only /data present, /data/a/b.txt is tried first, then /data/a, then /data, whose
    // volume is used.
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        // The root directory is its own parent, so this ends the climb where it would otherwise
        // loop forever.
        if (parent == existing)
            return none;
        existing = parent;
    }
    const QStorageInfo volume(existing);
    if (!volume.isValid())
        return none;
    return driveFrom(volume);
}

bool isLocalPath(const QString &path)
{
    // A path without a volume counts as not local, as the empty result carries false.
    return driveOfPath(path).local;
}

qint64 freeBytesAt(const QString &path)
{
    const DriveInfo drive = driveOfPath(path);
    // The empty result has 0 free bytes, which would look like a full disk, so the empty root is
    // what marks an unknown volume.
    return drive.root.isEmpty() ? -1 : drive.freeBytes;
}

} // namespace platform
