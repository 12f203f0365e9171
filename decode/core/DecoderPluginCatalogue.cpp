#include "decode/core/DecoderPluginCatalogue.h"

#include "decode/core/DecoderPluginScan.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

QMutex g_listsMutex;
QList<DecoderPluginEntry> g_plugins;

// Loads path, resolves export and hands it to use; the library is unloaded
// afterwards. False when the library or the export is missing.
template <typename Fn, typename Use>
bool WithExport(const QString &path, const char *exportName, Use use, QString *error = nullptr)
{
    QLibrary library(path);
    if (!library.load()) {
        if (error)
            *error = library.errorString();
        return false;
    }
    const auto fn = reinterpret_cast<Fn>(library.resolve(exportName));
    if (!fn) {
        if (error)
            *error = QCoreApplication::translate("DecoderPluginCatalogue", "%1 has no %2")
                         .arg(path, QLatin1String(exportName));
        library.unload();
        return false;
    }
    use(fn);
    library.unload();
    return true;
}

QString BoundedLatin1(const char *text, int size)
{
    return QString::fromLatin1(text, int(strnlen(text, size_t(size))));
}

} // namespace

QList<DecoderPluginEntry> DecoderPlugins()
{
    QMutexLocker lock(&g_listsMutex);
    return g_plugins;
}

QStringList DecoderPluginNames()
{
    QStringList names;
    for (const DecoderPluginEntry &e : DecoderPlugins())
        names << e.name;
    return names;
}

QStringList DecoderPluginPaths()
{
    QStringList paths;
    for (const DecoderPluginEntry &e : DecoderPlugins())
        paths << e.path;
    return paths;
}

int DecoderPluginCount()
{
    QMutexLocker lock(&g_listsMutex);
    return g_plugins.size();
}

void SetDecoderPlugins(const QList<DecoderPluginEntry> &entries)
{
    QMutexLocker lock(&g_listsMutex);
    g_plugins = entries;
}

void NormalizePluginNames(QList<DecoderPluginEntry> &entries)
{
    for (DecoderPluginEntry &e : entries) {
        if (e.name == QLatin1String("Nand Flash"))
            e.name = QStringLiteral("NAND Flash");
    }
}

void SortPluginLists(QList<DecoderPluginEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DecoderPluginEntry &a, const DecoderPluginEntry &b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
}

void NormalizePluginNames()
{
    QMutexLocker lock(&g_listsMutex);
    NormalizePluginNames(g_plugins);
}

void SortPluginLists()
{
    QMutexLocker lock(&g_listsMutex);
    SortPluginLists(g_plugins);
}

QString FindPluginFile(const QString &name)
{
    const QList<DecoderPluginEntry> plugins = DecoderPlugins();
    for (const DecoderPluginEntry &e : plugins) {
        if (e.name == name)
            return e.path;
    }
    for (const DecoderPluginEntry &e : plugins) {
        if (e.displayName == name)
            return e.path;
    }
    return QString();
}

int FindPluginIndex(const QString &name)
{
    if (DecoderPluginCount() == 0)
        RescanDecoderPlugins();
    const QList<DecoderPluginEntry> plugins = DecoderPlugins();
    for (int i = 0; i < plugins.size(); ++i) {
        if (plugins[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int i = 0; i < plugins.size(); ++i) {
        if (plugins[i].displayName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void RescanDecoderPlugins()
{
    cSysEnv env;
    ScanDecoderPlugins(env);
}

QString ReadPluginName(const QString &path, QString *error)
{
    QString name;
    WithExport<LaGetPluginInfoFn>(
        path, "GetPluginInfo",
        [&](LaGetPluginInfoFn fn) {
            LA_PLUGIN_INFO info;
            std::memset(&info, 0, sizeof info);
            if (fn(&info))
                name = BoundedLatin1(info.szName, int(sizeof info.szName));
        },
        error);
    return name;
}

QString ReadPluginDisplayName(const QString &path)
{
    QString name;
    WithExport<LaGetDisplayNameFn>(path, "GetDisplayName", [&](LaGetDisplayNameFn fn) {
        char text[LA_DISPLAY_NAME_BUFFER] = {};
        if (fn(text))
            name = BoundedLatin1(text, int(sizeof text));
    });
    return name;
}

int GetPluginChannelCount(const QString &path)
{
    int count = 0;
    WithExport<LaGetPluginInfoFn>(path, "GetPluginInfo", [&](LaGetPluginInfoFn fn) {
        LA_PLUGIN_INFO info;
        std::memset(&info, 0, sizeof info);
        if (fn(&info))
            count = info.iDefaultChannels;
    });
    return count;
}

bool GetPluginQuickSetInfo(const QString &name, LaQuickSetRecord &record)
{
    if (name.compare(QLatin1String("SDIO"), Qt::CaseInsensitive) == 0) {
        record = {6, 800, 0};
        return true;
    }
    if (name.compare(QLatin1String("USB PD 3.0"), Qt::CaseInsensitive) == 0) {
        record = {0, 900, 200000000};
        return true;
    }
    const QString path = FindPluginFile(name);
    if (path.isEmpty())
        return false;
    return WithExport<LaGetQuickSetInfoFn>(path, "GetQuickSetInfo",
                                           [&](LaGetQuickSetInfoFn fn) { fn(&record); });
}
