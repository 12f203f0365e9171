#pragma once

#include <QList>
#include <QString>

namespace platform {

// One mounted volume. root is its mount point ("/" separators); freeBytes is
// the space available to this user. local means a file system on a disk of
// this machine: network file systems are never local.
struct DriveInfo
{
    QString root;
    QString device;
    QString fileSystemType;
    bool local;
    qint64 totalBytes;
    qint64 freeBytes;
};

// The volumes a user could keep files on: mounted, local, ready, writable and
// with a size above 0, leaving out the system's runtime mounts (/run, /dev,
// /proc, /sys), in mount order.
QList<DriveInfo> listLocalDrives();

// The volume that holds path, which need not exist yet: a missing path is
// taken as its nearest existing parent. An empty root when none is found.
DriveInfo driveOfPath(const QString &path);
bool isLocalPath(const QString &path);

// Free space available to this user on the volume of path; -1 when unknown.
qint64 freeBytesAt(const QString &path);

// The classification behind DriveInfo::local, a pure function: a block device
// (under /dev/) or a local file system without one (overlay, tmpfs, zfs, ...),
// and no network type (nfs, cifs, smb3, sshfs, ...).
bool isLocalFileSystem(const QString &device, const QString &fileSystemType);

} // namespace platform
