#pragma once

#include "decode/core/LaPluginAbi.h"

#include <QString>
#include <QStringList>

// The process-wide lists of the installed decoder plug-ins, index by index:
// name (from GetPluginInfo), display name (GetDisplayName, or the name) and
// file path. The folder scan fills them; a label's decoder index indexes
// them. All functions may be called from any thread.
struct DecoderPluginEntry
{
    QString name;
    QString displayName;
    QString path;
};

QList<DecoderPluginEntry> DecoderPlugins();
QStringList DecoderPluginNames();
QStringList DecoderPluginPaths();
int DecoderPluginCount();
void SetDecoderPlugins(const QList<DecoderPluginEntry> &entries);

// Every name "Nand Flash" becomes "NAND Flash".
void NormalizePluginNames();
// Orders the lists by name without regard to case; entries of equal names
// keep their order and each keeps its own display name and path.
void SortPluginLists();
// The same on a list that is not published yet (the folder scan's).
void NormalizePluginNames(QList<DecoderPluginEntry> &entries);
void SortPluginLists(QList<DecoderPluginEntry> &entries);

// The path of the first plug-in named name, else of the first whose display
// name is name; empty when none.
QString FindPluginFile(const QString &name);
// Scans first when the lists are empty; the index of the first name equal to
// name without regard to case, else of such a display name, else -1.
int FindPluginIndex(const QString &name);
// Runs the folder scan of DecoderPluginFolder() again on the cache in the
// working folder.
void RescanDecoderPlugins();

// Loads the library, asks it and unloads it; empty text, 0 or false when the
// library does not load or lacks the export. error (may be null) says why.
QString ReadPluginName(const QString &path, QString *error = nullptr);
QString ReadPluginDisplayName(const QString &path);
int GetPluginChannelCount(const QString &path);
// "SDIO" and "USB PD 3.0" (without regard to case) are answered without a
// plug-in; any other name asks the plug-in of that name.
bool GetPluginQuickSetInfo(const QString &name, LaQuickSetRecord &record);
