/*
 * Moves the system environment record between memory and its settings file. Loading checks the
 * file first and then reads entry by entry, with a default for each; saving builds a complete new
 * document and commits it in one step. Both use the same key names, with pages numbered from 0, so
 * a key changed on one side must be changed on the other.
 */
#include "app/core/SystemEnvStore.h"

#include "app/core/RecentFileLists.h"
#include "app/core/SettingsDocument.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cSysEnv.h"

QString SystemEnvStore::FilePath()
{
    const QString documents = documentFolder();
    if (documents.isEmpty())
        return QString();
    return documents + QStringLiteral("/PCBased/LUMIDEX/SystemEnv.vxr");
}

bool SystemEnvStore::Load(SystemEnvRecord &record)
{
    // Reset first, so that a failed load leaves defaults and no values from an earlier call.
    record = SystemEnvRecord();
    m_check = SettingsFileCheckResult();
    const QString path = FilePath();
    if (path.isEmpty()) {
        m_error = tr("No documents folder");
        return false;
    }
    // Must run before OpenFile, so that a damaged file can be moved aside before its entries are
    // read.
    m_check = CheckSettingsFile(path);
    cSysEnv env;
    if (env.OpenFile(path) != 0) {
        m_error = env.errorString();
        return false;
    }
    env.ReadInt(QStringLiteral("Memory Percent"), record.memoryPercent, 50);
    env.ReadInt(QStringLiteral("Language"), record.language, -1);
    env.ReadInt(QStringLiteral("U2TrSize"), record.u2TransferSize, 0);
    env.ReadInt(QStringLiteral("U3TrSize"), record.u3TransferSize, 0);

    qint32 count = 0;
    if (env.ReadInt(QStringLiteral("MDI Count"), count, 0) == 0 && count > 0) {
        // The count comes from the file and is capped to the array: 12 gives slots 0 to 9, while
        // zero or a negative count is skipped above.
        record.pageSlotCount = qMin<int>(count, SystemEnvRecord::kMaxPageSlots);
        for (int n = 0; n < record.pageSlotCount; ++n) {
            SystemEnvPageSlot &slot = record.pages[size_t(n)];
            qint32 id = 0;
            qint32 active = 0;
            env.ReadString(QStringLiteral("MDI_SN %1").arg(n), slot.serial, QString());
            env.ReadInt(QStringLiteral("MDI_ID %1").arg(n), id, 0);
            env.ReadString(QStringLiteral("MDI_FILE %1").arg(n), slot.filePath, QString());
            env.ReadInt(QStringLiteral("MDI_ACT %1").arg(n), active, 0);
            slot.protocolId = quint32(id);
            slot.active = active != 0;
        }
    }
    m_error.clear();
    return true;
}

bool SystemEnvStore::Save(const SystemEnvRecord &record)
{
    const QString path = FilePath();
    if (path.isEmpty()) {
        m_error = tr("No documents folder");
        return false;
    }
    // Read before the commit, which replaces the whole file and would otherwise lose this list.
    QStringList recent;
    ReadRecentFiles(recent);

    SettingsDocument document;
    document.AddInt(QStringLiteral("Memory Percent"), record.memoryPercent);
    document.AddInt(QStringLiteral("Language"), record.language);
    document.AddInt(QStringLiteral("U2TrSize"), record.u2TransferSize);
    document.AddInt(QStringLiteral("U3TrSize"), record.u3TransferSize);
    // Keeps the index inside the array for any record. With 0 no page entry is written, and Load
    // falls back to its default count of 0.
    const int count = qBound(0, record.pageSlotCount, SystemEnvRecord::kMaxPageSlots);
    if (count != 0) {
        document.AddInt(QStringLiteral("MDI Count"), count);
        for (int n = 0; n < count; ++n) {
            const SystemEnvPageSlot &slot = record.pages[size_t(n)];
            document.AddString(QStringLiteral("MDI_SN %1").arg(n), slot.serial);
            document.AddUInt(QStringLiteral("MDI_ID %1").arg(n), slot.protocolId);
            // The result is not checked, so a refused text loses only its own entry: a path such
            // as "a[1].lnw" is left out and loads as empty, while the slot's other entries are
            // kept.
            document.AddString(QStringLiteral("MDI_FILE %1").arg(n), slot.filePath);
            document.AddUInt(QStringLiteral("MDI_ACT %1").arg(n), slot.active ? 1 : 0);
        }
    }
    if (!recent.isEmpty())
        AddRecentFileEntries(document, recent);
    if (!document.Commit(path)) {
        m_error = document.ErrorString();
        return false;
    }
    m_error.clear();
    return true;
}
