/*
 * Assembles a multi-line device description from a series of driver queries and names USB speeds.
 * DeviceInfoText first rules out a missing connection, a bad slot and unreadable probe codes, each
 * giving the demo text. After that a failed query no longer ends the function; the remaining lines
 * are still added. The probe list read at the start is printed last, limited by the pod count
 * queried in between.
 */
#include "page/core/DeviceInfoText.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"
#include "device/core/ProbeKinds.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace {
constexpr int kFirmwareAttempts = 10;
} // namespace

QString UsbSpeedName(int index)
{
    switch (index) {
    case Usb11:
        return QCoreApplication::translate("DeviceInfoText", "USB 1.1");
    case Usb20:
        return QCoreApplication::translate("DeviceInfoText", "USB 2.0");
    case Usb30:
        return QCoreApplication::translate("DeviceInfoText", "USB 3.0");
    default:
        return QCoreApplication::translate("DeviceInfoText", "Unknown");
    }
}

QString DeviceInfoText(int slot, int usbType)
{
    const QString demo = QStringLiteral("Demo Mode");
    // The slot range is tested before the first driver call, so no call gets an index outside it.
    if (usbType == UsbUnknown || slot < 0 || slot >= DeviceLib::kSlotCount)
        return demo;
    QVector<int> probes;
    if (!ReadProbeKinds(slot, probes))
        return demo;

    QString text = QStringLiteral("Device Information\n");
    QString model;
    DeviceLib::ReadInfoText(slot, int(DeviceInfoItem::ModelName), DeviceInfoLayout::kModelNameSize, &model);
    text += QStringLiteral("    Model: %1\n").arg(model);

    // The memory size is a 64-bit value; the buffer is zeroed so that a
    // device writing fewer bytes still reads right.
    std::array<unsigned char, DeviceInfoLayout::kBufferSize> memory{};
    // Stays 0 unless the query succeeds, so the buffer is decoded only after a reported success.
    quint64 megabytes = 0;
    if (DeviceLib::paGetInfo(slot, int32_t(DeviceInfoItem::MemoryMiB), memory.data()))
        megabytes = qFromLittleEndian<quint64>(memory.data());
    text += QStringLiteral("    Max RAM: %1MB\n").arg(megabytes);

    int32_t podSlots = 0;
    DeviceLib::GetInfoWord(slot, int(DeviceInfoItem::PodCount), &podSlots);
    text += QStringLiteral("    Available Slot Count: %1\n").arg(podSlots);

    bool read = false;
    FirmwareInfoBlock block{};
    for (int attempt = 0; attempt < kFirmwareAttempts && !read; ++attempt) {
        // Cleared before each attempt so that bytes left by a failed read cannot mix into the next
        // one.
        block = FirmwareInfoBlock{};
        read = DeviceLib::laReadFWInfo(slot, &block, FirmwareInfoBlock::kSize) != 0;
    }
    if (read) {
        // The two status bits are tested independently, so a failed memory test still shows the
        // clock source.
        const quint8 status = block.HardwareStatus;
        text += (status & FirmwareInfoBlock::kDdrTestPassed) ? QStringLiteral("    DDR Status: OK\n")
                                                             : QStringLiteral("    DDR Status: NG\n");
        text += (status & FirmwareInfoBlock::kReferenceClock)
                    ? QStringLiteral("    Clock Source: Ref-Clock\n")
                    : QStringLiteral("    Clock Source: Internal\n");
    } else {
        text += QStringLiteral("    DDR Status: Retry\n");
        text += QStringLiteral("    Clock Source: Unknown\n");
    }
    // Runs whether or not the firmware block was read; only the early demo returns skip it.
    DeviceLib::laStop(slot);

    text += QStringLiteral("\nProbe Connection\n");
    // Four pods with two probe codes list slots A and B only; a pod count left at 0 lists none.
    const int shown = std::min<int>(podSlots, probes.size());
    for (int j = 0; j < shown; ++j)
        text += QStringLiteral("    Slot %1: %2\n").arg(QChar('A' + j), ProbeKindName(probes[j]));
    return text;
}
