/*
 * Registers copies of the TestBus module entry whose callbacks are swapped for wrappers, and
 * builds the settings text and filter block that tests feed in. Register saves the spy entry's own
 * decode and config functions in file-level pointers, which the wrappers call through. Each
 * wrapped decode appends to one mutex-guarded log that Clear, Calls and Modes work on.
 */
#include "DecodeSpy.h"

#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "tests/support/testbus/core/TestBusLayout.h"
#include "tests/support/testbus/ui/TestBusModule.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtEndian>

namespace DecodeSpy {
namespace {

QMutex g_mutex;
QVector<Call> g_calls;
ProtocolModuleEntry::DecodeFn g_decode = nullptr;
ProtocolModuleEntry::ConfigBlockFn g_config = nullptr;

int SpyDecode(cProtocolModule *module, const quint8 *words, qint64 bytes, int mode)
{
    {
        // The lock covers only the append, so decoding itself never runs under it.
        QMutexLocker lock(&g_mutex);
        g_calls.append({mode, bytes});
    }
    return g_decode(module, words, bytes, mode);
}

qint32 NoTriggerConfig(cProtocolModule *module, quint32 selector, QByteArray *block)
{
    const qint32 size = g_config(module, selector, block);
    // A size of 20 comes back as -20; zero or an already negative result passes unchanged, and the
    // block keeps its bytes.
    return size > 0 ? -size : size;
}

qint32 LongArrayConfig(cProtocolModule *module, quint32 selector, QByteArray *block)
{
    const qint32 size = g_config(module, selector, block);
    block->append(QByteArray(3, '\0'));
    return size;
}

} // namespace

bool Register()
{
    // The static initialiser runs once, so a refusal is remembered and later calls return the same
    // false.
    static const bool registered = [] {
        bool ok = RegisterTestBusModules();
        ProtocolModuleEntry spy = TestBusModuleEntryAt(kSpyBaseId);
        g_decode = spy.decode;
        g_config = spy.buildConfigBlock;
        spy.decode = &SpyDecode;
        // Register stands left of && so that it runs even after an earlier step failed.
        ok = ProtocolModuleTable::Register(spy) && ok;
        ProtocolModuleEntry noTrigger = TestBusModuleEntryAt(kNoTriggerBaseId);
        noTrigger.decode = &SpyDecode;
        noTrigger.buildConfigBlock = &NoTriggerConfig;
        ok = ProtocolModuleTable::Register(noTrigger) && ok;
        ProtocolModuleEntry longArray = TestBusModuleEntryAt(kLongArrayBaseId);
        longArray.decode = &SpyDecode;
        longArray.buildConfigBlock = &LongArrayConfig;
        return ProtocolModuleTable::Register(longArray) && ok;
    }();
    return registered;
}

void Clear()
{
    QMutexLocker lock(&g_mutex);
    g_calls.clear();
}

QVector<Call> Calls()
{
    QMutexLocker lock(&g_mutex);
    return g_calls;
}

QString Modes()
{
    QStringList modes;
    for (const Call &call : Calls())
        modes << QString::number(call.mode);
    return modes.join(QLatin1Char(' '));
}

QString DeviceSettings(int devices, const QString &extra)
{
    QString text;
    for (int i = 0; i < devices; ++i) {
        text += QStringLiteral("[device]\nmodel = 320\nserial = TB-%1\n").arg(i + 1);
        for (int id : {TestBusLayout::kReportedId, kSpyId, kNoTriggerId})
            text += QStringLiteral("protocol = %1, TestBus%2, %3, %4, testbus\n")
                        .arg(id)
                        .arg(id == TestBusLayout::kReportedId ? QString() : QString::number(id))
                        .arg(TestBusLayout::kLineBit)
                        .arg(TestBusLayout::kConfigBlockSize);
        // Added inside the loop, so every device's section gets it.
        text += extra;
    }
    return text;
}

QByteArray FilterKeepingFirstByte(qint32 byte)
{
    // Three little-endian 32-bit values, 12 bytes in all: for byte 0x41 they are 12, 1 and 65.
    QByteArray block(12, '\0');
    qToLittleEndian<qint32>(12, block.data());
    qToLittleEndian<qint32>(1, block.data() + 4);
    qToLittleEndian<qint32>(byte, block.data() + 8);
    return block;
}

} // namespace DecodeSpy
