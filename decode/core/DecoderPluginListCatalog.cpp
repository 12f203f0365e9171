#include "decode/core/DecoderPluginListCatalog.h"

#include "decode/core/DecoderPluginCatalogue.h"

QStringList DecoderPluginListCatalog::DisplayNames() const
{
    QStringList names;
    for (const DecoderPluginEntry &e : DecoderPlugins())
        names << e.displayName;
    return names;
}

int DecoderPluginListCatalog::FindPluginIndex(const QString &name) const
{
    return ::FindPluginIndex(name);
}

QString DecoderPluginListCatalog::PluginName(int index) const
{
    const QList<DecoderPluginEntry> plugins = DecoderPlugins();
    return index >= 0 && index < plugins.size() ? plugins[index].name : QString();
}

int DecoderPluginListCatalog::PluginChannelCount(int index) const
{
    const QList<DecoderPluginEntry> plugins = DecoderPlugins();
    return index >= 0 && index < plugins.size() ? GetPluginChannelCount(plugins[index].path) : 0;
}

void DecoderPluginListCatalog::Rescan() const
{
    RescanDecoderPlugins();
}

const DecoderPluginListCatalog &DecoderPluginListCatalog::Instance()
{
    static const DecoderPluginListCatalog catalog;
    return catalog;
}
