#include "decode/core/DecoderPluginScan.h"

#include "app/core/WorkingFolders.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "platform/StandardFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <cstring>

namespace {

void StoreText(char (&field)[32], const QString &text)
{
    std::memset(field, 0, sizeof field);
    const QByteArray bytes = text.toLatin1().left(int(sizeof field) - 1);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

QString FieldText(const char (&field)[32])
{
    return QString::fromLatin1(field, int(strnlen(field, sizeof field)));
}

QMutex g_folderMutex;
QString g_folder;
QMutex g_scanMutex;

bool RecordServes(const DecodePluginRecord &r, qint64 size)
{
    return r.i64FileSize == size && r.szName[0] && r.szDisplayName[0];
}

} // namespace

QString DefaultPluginFolder()
{
    return platform::applicationFolder() + QStringLiteral("/" LUMIDEX_PLUGIN_SUBDIR "/");
}

void SetDecoderPluginFolder(const QString &folder)
{
    QMutexLocker lock(&g_folderMutex);
    g_folder = folder;
}

QString DecoderPluginFolder()
{
    QMutexLocker lock(&g_folderMutex);
    return g_folder.isEmpty() ? DefaultPluginFolder() : g_folder;
}

PluginScanStats ScanDecoderPlugins(cSysEnv &env, const QString &pluginFolder)
{
    // Two scans at once would write the cache file over each other.
    QMutexLocker scanning(&g_scanMutex);
    PluginScanStats stats;
    const QString work = GetWorkingDirectory();
    if (work.isEmpty()) {
        SetDecoderPlugins({});
        return stats;
    }
    env.OpenFile(work + QStringLiteral("DecodeEnv.vxr"));

    QString folder = pluginFolder.isEmpty() ? DecoderPluginFolder() : pluginFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::NoSymLinks, QDir::Name);

    QList<DecoderPluginEntry> entries;
    for (const QFileInfo &file : files) {
        const QString path = folder + file.fileName();
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            continue;
        const qint64 size = probe.size();
        probe.close();

        DecodePluginRecord record;
        std::memset(&record, 0, sizeof record);
        const bool cached =
            env.ReadBytes(path, &record, int(sizeof record)) == 0 && RecordServes(record, size);
        if (!cached) {
            ++stats.loaded;
            const QString name = ReadPluginName(path);
            if (name.isEmpty()) {
                ++stats.skipped;
                continue;
            }
            QString display = ReadPluginDisplayName(path);
            if (display.isEmpty())
                display = name;
            std::memset(&record, 0, sizeof record);
            record.i64FileSize = size;
            StoreText(record.szName, name);
            StoreText(record.szDisplayName, display);
            // A path the settings file cannot key only costs a reload next time.
            env.WriteBytes(path, &record, int(sizeof record));
        }
        entries.append({FieldText(record.szName), FieldText(record.szDisplayName), path});
    }
    NormalizePluginNames(entries);
    SortPluginLists(entries);
    SetDecoderPlugins(entries);
    stats.listed = entries.size();
    return stats;
}
