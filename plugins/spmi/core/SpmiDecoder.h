#pragma once

#include "decode/core/LaPluginAbi.h"
#include "plugins/spmi/core/SpmiResultStore.h"

#include <QString>

#include <memory>

namespace platform {
class NamedSharedMemory;
}

// The SPMI plug-in's one decoder: its two result stores, the working folder
// the host names, and the report mapping of the last run. One Analysis runs
// at a time (the host's rule); the object takes no locks.
class SpmiDecoder
{
public:
    explicit SpmiDecoder(qint64 storeHalfEntries = SpmiResultStore<int32_t>::DefaultHalf);
    ~SpmiDecoder();

    // Decodes the waveform the block offers; the result count, 0 for none.
    int32_t Analysis(LA_DECODE_PARAM *param);
    uint32_t SetMsgInfo(uint32_t type, const void *data);

    QString WorkingFolder() const { return m_workingFolder; }
    QString LastError() const { return m_error; }
    const SpmiResultStore<int32_t> &Codes() const { return m_codes; }
    const SpmiResultStore<int64_t> &Positions() const { return m_positions; }

private:
    bool ResetStores();

    SpmiResultStore<int32_t> m_codes;
    SpmiResultStore<int64_t> m_positions;
    std::unique_ptr<platform::NamedSharedMemory> m_mapping;
    QString m_workingFolder;
    QString m_error;
    // Values of the messages the host may send; kept, not used.
    int32_t m_quadruples[16] = {};
    int32_t m_items[20] = {};
    int32_t m_value6 = 0;
    char m_record7[32] = {};
    quintptr m_labelTable = 0;
};
