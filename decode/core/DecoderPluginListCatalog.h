#pragma once

#include "waveform/core/DecoderCatalog.h"

// The waveform area's view of the program's decoder plug-in lists (the
// folder scan fills them). Stateless: every call reads the current lists.
class DecoderPluginListCatalog : public DecoderCatalog
{
public:
    QStringList DisplayNames() const override;
    int FindPluginIndex(const QString &name) const override;
    QString PluginName(int index) const override;
    // Loads the plug-in to ask it.
    int PluginChannelCount(int index) const override;
    // The folder scan of the program's plug-in folder (through its cache).
    void Rescan() const override;

    // One instance for the whole program.
    static const DecoderPluginListCatalog &Instance();
};
