#pragma once

#include <QString>
#include <QStringList>

// The program's list of decoder plug-ins as the waveform area uses it: the
// names shown in its menus and the lookups of its decode labels. The decode
// host's plug-in folder scan provides it; an area without one sees no
// decoders.
class DecoderCatalog
{
public:
    virtual ~DecoderCatalog() = default;

    // Display names, sorted by plug-in name.
    virtual QStringList DisplayNames() const = 0;
    // Index of the plug-in with this display name or name (any case), -1 when
    // there is none.
    virtual int FindPluginIndex(const QString &name) const = 0;
    virtual QString PluginName(int index) const = 0;
    // The number of channels the plug-in decodes by default.
    virtual int PluginChannelCount(int index) const = 0;
    // Looks at the installed plug-ins again. The list is the program's, not
    // the caller's: an LA-style area asks for this when it is built, so that
    // plug-ins installed since the last look show up in its menu.
    virtual void Rescan() const {}
};
