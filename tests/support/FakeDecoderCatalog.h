#pragma once

// The program's decoder plug-in list as a table: display names (sorted),
// names and channel counts. Stands for the decode host's folder scan.

#include "waveform/core/DecoderCatalog.h"

#include <QVector>

class FakeDecoderCatalog : public DecoderCatalog
{
public:
    struct Entry
    {
        QString displayName;
        QString name;
        int channels;
    };
    QVector<Entry> entries;

    QStringList DisplayNames() const override
    {
        QStringList names;
        for (const Entry &e : entries)
            names << e.displayName;
        return names;
    }
    int FindPluginIndex(const QString &name) const override
    {
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i].displayName.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    QString PluginName(int index) const override { return entries.value(index).name; }
    int PluginChannelCount(int index) const override { return entries.value(index).channels; }
};
