#pragma once

// TestBus under two more ids whose decode entry logs every call (mode and
// byte count) before it decodes: 992 (reported 1992), and 993, whose
// configuration block sets no trigger condition (the builder's size comes
// back negative). The stand-in's settings offer TestBus and both. And 994,
// whose builder hands back an array three bytes longer than the block it
// reports (as UHS-II's does), offered where a test names it.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace DecodeSpy {

constexpr int kSpyBaseId = 992;
constexpr int kNoTriggerBaseId = 993;
constexpr int kSpyId = kSpyBaseId + 1000;
constexpr int kNoTriggerId = kNoTriggerBaseId + 1000;
constexpr int kLongArrayBaseId = 994;
constexpr int kLongArrayId = kLongArrayBaseId + 1000;

struct Call
{
    int mode = 0;
    qint64 bytes = 0;
};

// Registers TestBus and both spies (once per process); false when refused.
bool Register();
void Clear();
QVector<Call> Calls();
// "3 2 2 1 0": the modes in call order.
QString Modes();

// A [device] offering TestBus, the spy and the spy without trigger (TestBus's
// form, line bit 12, 20-byte configuration block); `extra` is added to the
// section. Serial "TB-<n>".
QString DeviceSettings(int devices = 1, const QString &extra = QString());

// TestBus's filter block (for ProtocolModule_LoadFilterBlock) that keeps the
// packets whose first byte is `byte`.
QByteArray FilterKeepingFirstByte(qint32 byte);

} // namespace DecodeSpy
