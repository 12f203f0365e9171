#pragma once

#include "app/core/cSysEnv.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>

// The folder scan that fills the decoder plug-in lists. Plug-ins are the
// shared libraries ("*.so", plain files) in this build's own plug-in folder
// under the application folder; the current working directory is never
// looked at, so no library planted there is loaded. Asking a plug-in for its
// names means loading it, so a cache ("DecodeEnv.vxr" in the working folder)
// keeps one record per plug-in path, valid while the file size matches.

// The cache record of one plug-in, 72 bytes little-endian.
struct DecodePluginRecord
{
    qint64 i64FileSize;
    char szName[32]; // Latin-1, NUL-terminated and NUL-filled
    char szDisplayName[32];
};
static_assert(sizeof(DecodePluginRecord) == 72, "cache record size");
static_assert(offsetof(DecodePluginRecord, szName) == 8 && offsetof(DecodePluginRecord, szDisplayName) == 40,
              "cache record layout");

// The application folder followed by "/plugin/x64/" (32-bit build:
// "/plugin/").
QString DefaultPluginFolder();

// The folder that scans without a folder of their own use (the start-up scan,
// every new LA waveform area, the lookups that scan when the lists are
// empty): DefaultPluginFolder() unless one was set. Tests point it at their
// own plug-ins; an empty text restores the default.
void SetDecoderPluginFolder(const QString &folder);
QString DecoderPluginFolder();

// What one scan did, for callers that report it.
struct PluginScanStats
{
    int listed = 0;
    int loaded = 0;  // libraries loaded because the cache did not serve
    int skipped = 0; // files that gave no name
};

// Rebuilds the plug-in lists from pluginFolder (empty: DecoderPluginFolder()),
// with env pointed at the working folder's cache; ends with the name
// normalisation and the sort. No working folder: the lists stay empty.
// Scans run one at a time (the start-up worker may scan while a page is
// built), and the new lists replace the old ones in one step, so a reader on
// another thread never sees them half built.
PluginScanStats ScanDecoderPlugins(cSysEnv &env, const QString &pluginFolder = QString());
