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

// What one scan did, for callers that report it.
struct PluginScanStats
{
    int listed = 0;
    int loaded = 0;  // libraries loaded because the cache did not serve
    int skipped = 0; // files that gave no name
};

// Rebuilds the plug-in lists from pluginFolder (empty: the default folder),
// with env pointed at the working folder's cache; ends with the name
// normalisation and the sort. No working folder: the lists stay empty.
PluginScanStats ScanDecoderPlugins(cSysEnv &env, const QString &pluginFolder = QString());
