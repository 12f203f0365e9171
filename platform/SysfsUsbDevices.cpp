/*
 * Lists USB devices by reading the two id files in each entry of a sysfs folder, and keeps only
 * entries where both parse.
 */
#include "platform/SysfsUsbDevices.h"

#include <QDir>
#include <QFile>

namespace platform {

namespace {

bool readIdFile(const QString &path, quint16 *id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // sysfs reports a page as the size of every attribute; read a bounded piece.
    return parseUsbIdText(file.read(64), id);
}

} // namespace

QString defaultUsbSysfsRoot()
{
    return QStringLiteral("/sys/bus/usb/devices");
}

bool parseUsbIdText(const QByteArray &text, quint16 *id)
{
    const QByteArray digits = text.trimmed();
    // Four hexadecimal digits fill 16 bits exactly, so the sum below cannot overflow.
    if (digits.isEmpty() || digits.size() > 4)
        return false;
    // Collected in a local, so *id stays untouched when a later character is refused.
    quint16 value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // For "1d6b" the value runs through 1, 29, 470 and 7531.
        value = quint16(value * 16 + digit);
    }
    *id = value;
    return true;
}

QList<UsbDeviceId> readSysfsUsbDevices(const QString &root)
{
    QString base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QList<UsbDeviceId> devices;
    // An empty path would make QDir list the current folder.
    if (base.isEmpty())
        return devices;
    // The fixed order lets two readings of the same devices compare equal.
    const QStringList entries = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        const QString folder = base + QLatin1Char('/') + entry;
        quint16 vendor = 0, product = 0;
        // Interface entries lack these files and drop out here.
        if (readIdFile(folder + QStringLiteral("/idVendor"), &vendor) &&
            readIdFile(folder + QStringLiteral("/idProduct"), &product))
            devices.append(UsbDeviceId{vendor, product, folder});
    }
    return devices;
}

} // namespace platform
