#pragma once

#include "platform/ExclusiveFileLock.h"

#include <QString>

// Decides whether this process may use the instrument. Two machine-wide
// markers, each a lock file held for the life of its process in the folder
// of the local server's socket (so the kernel drops them when a process
// dies, and a crash never leaves the next start in demo mode):
// - the instance marker "<key>.lock": held by the first instance;
// - the SDK marker "ZeltoLASDK_PROC": held by whichever program owns the
//   instrument, the maker's SDK process or our first instance.
//
// The first instance holds both. A second instance finds both held and runs
// in demo mode silently; a process that finds only the SDK marker held has
// met the SDK process and runs in demo mode with a warning. A process in
// demo mode holds neither marker.
class InstanceGuard
{
public:
    enum class Outcome
    {
        FirstInstance,  // holds both markers: may use the instrument
        SecondInstance, // another instance of ours owns the instrument
        SdkProcess      // the maker's SDK process owns it
    };

    static constexpr const char *kSdkMarkerName = "ZeltoLASDK_PROC";

    // The organisation and application names with every character other than
    // letters, digits, underscore, hyphen, full stop and blank removed.
    static QString MakeInstanceKey(const QString &organizationName, const QString &applicationName);
    // Where the markers lie: the system's temporary folder, beside the local
    // server's socket. Without a trailing "/".
    static QString DefaultFolder();

    explicit InstanceGuard(const QString &key, const QString &folder = DefaultFolder());

    Outcome Acquire();
    void Release();

    bool HoldsInstance() const { return m_instance.isLocked(); }
    bool HoldsSdkMarker() const { return m_sdk.isLocked(); }
    QString Key() const { return m_key; }
    QString InstanceMarkerPath() const;
    QString SdkMarkerPath() const;
    // Why a marker could not be taken, when that was not another holder.
    QString ErrorString() const { return m_error; }

private:
    QString m_key;
    QString m_folder;
    platform::ExclusiveFileLock m_instance;
    platform::ExclusiveFileLock m_sdk;
    QString m_error;
};
