#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The page that was open at exit, as the system environment keeps it.
struct SystemEnvPageSlot
{
    QString serial;
    quint32 protocolId = 0;
    QString filePath;
    bool active = false;
};

// The system environment of "SystemEnv.vxr": memory limit, language, the
// transfer sizes (kept and written back) and the pages open at exit.
struct SystemEnvRecord
{
    static constexpr int kMaxPageSlots = 10;

    qint32 memoryPercent = 50;
    qint32 language = -1;
    qint32 u2TransferSize = 0;
    qint32 u3TransferSize = 0;
    int pageSlotCount = 0;
    std::array<SystemEnvPageSlot, kMaxPageSlots> pages;
};
