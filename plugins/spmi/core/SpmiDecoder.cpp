/*
 * Runs one analysis from the host's parameter block to result arrays the host can read. Analysis()
 * empties two parallel stores, lets SpmiBusWalk fill them, points the block at them and, if a
 * mapping name is set, writes the report. SetMsgInfo() only stores what the host sends, so a
 * working folder has to arrive before the Analysis() that should use it.
 */
#include "plugins/spmi/core/SpmiDecoder.h"

#include "platform/NamedSharedMemory.h"
#include "plugins/spmi/core/SpmiBusWalk.h"
#include "plugins/spmi/core/SpmiReportWriter.h"
#include "plugins/spmi/core/SpmiSettings.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kMaxChannel = 128;
}

SpmiDecoder::SpmiDecoder(qint64 storeHalfEntries) : m_codes(storeHalfEntries), m_positions(storeHalfEntries)
{
}

SpmiDecoder::~SpmiDecoder()
{
    m_codes.Release();
    m_positions.Release();
}

bool SpmiDecoder::ResetStores()
{
    if (!m_codes.Reset(m_workingFolder) || !m_positions.Reset(m_workingFolder)) {
        m_error = QStringLiteral("cannot allocate the result stores or create their files");
        return false;
    }
    return true;
}

int32_t SpmiDecoder::Analysis(LA_DECODE_PARAM *param)
{
    m_error.clear();
    if (!param || param->iSize != LaPluginLayout::Param.size || !ResetStores())
        return 0;
    if (!param->pfnIsEmpty || !param->pfnGetSample || param->pfnIsEmpty())
        return 0;
    // A flag left set by an earlier run would stop the walk at its first step.
    if (param->piAbortFlag)
        *param->piAbortFlag = 0;

    SpmiBusWalk::Setup setup;
    if (param->i64SampleRate <= 0)
        return 0;
    // 100 MHz gives 10,000 ps. Rates above 1 THz would divide to 0 and disable the walk's timeout,
    // hence the minimum of 1.
    setup.samplePeriodPs = std::max<int64_t>(1, int64_t(1000000000000LL) / param->i64SampleRate);
    setup.sclk = param->iChannelMap[0];
    setup.sdat = param->iChannelMap[1];
    // The walk indexes a 16-byte row with these numbers unchecked, so they must be within its 128
    // bits.
    if (setup.sclk < 0 || setup.sclk >= kMaxChannel || setup.sdat < 0 || setup.sdat >= kMaxChannel) {
        m_error = QStringLiteral("SCLK or SDAT is not an analyzer channel");
        return 0;
    }
    const SpmiSettings::Options options = SpmiSettings::ReadOptions(uint32_t(param->iSettings[0]));
    setup.version = options.version;
    setup.arbitrationOff = options.arbitrationOff;
    setup.start = options.startChoice == 0 ? 0 : LaSampleTableEntry(param, options.startChoice);
    setup.end = LaSampleTableEntry(param, options.endChoice);
    // Whatever the chosen marks say, the range is cut to the rows that were captured.
    setup.start = std::max(setup.start, param->i64FirstRowSample);
    setup.end = std::min(setup.end,
                         param->i64LastRowSample2 != 0 ? param->i64LastRowSample2 : param->i64LastRowSample);

    SpmiBusWalk::Run(setup, param->pfnGetSample, param->piAbortFlag, &param->iProgress,
                     [this](int type, int value, int64_t position) {
                         // Both stores grow by one entry per result, so equal indexes belong
                         // together.
                         m_positions.Append(position);
                         m_codes.Append(LaResultCode(type, value));
                     });
    // Unequal totals would pair codes with wrong positions, and a total beyond INT32_MAX would not
    // fit the return value. A walk that found nothing returns 0 as well, with m_error left empty.
    if (m_positions.Total() < 1 || m_positions.Total() != m_codes.Total() || m_codes.Total() > INT32_MAX)
        return 0;

    const int32_t *codes = m_codes.Finish();
    const int64_t *positions = m_positions.Finish();
    param->piResultCodes = const_cast<int32_t *>(codes);
    param->pi64ResultPositions = const_cast<int64_t *>(positions);
    if (!codes || !positions) {
        m_error = QStringLiteral("cannot map the result files");
        return 0;
    }
    const int count = int(m_positions.Total());
    if (param->szMappingName[0]) {
        m_mapping.reset();
        SpmiReportWriter writer(param);
        std::string error;
        // A failed report only sets m_error; the results are still returned.
        if (!writer.Write(codes, positions, count, m_mapping, &error))
            m_error = QString::fromStdString(error);
    }
    param->iProgress = 1000;
    return count;
}

uint32_t SpmiDecoder::SetMsgInfo(uint32_t type, const void *data)
{
    if (!data)
        return 0;
    // The low 16 bits select the message and the high 16 carry an index: 0x00030005 stores into
    // m_items[3].
    switch (type & 0xFFFF) {
    case 0: {
        const char *text = static_cast<const char *>(data);
        // At most 259 bytes are read, even if the text has no terminator within them.
        m_workingFolder = QString::fromLocal8Bit(text, int(strnlen(text, 259)));
        break;
    }
    case 2: {
        const int32_t *values = static_cast<const int32_t *>(data);
        for (int i = 0; i < 16; ++i) {
            m_quadruples[i] = values[i];
            // The -1 is stored too and marks the end; entries behind it keep their older values.
            if (values[i] == -1)
                break;
        }
        break;
    }
    case 5: {
        const uint32_t item = type >> 16;
        if (item < 20)
            m_items[item] = *static_cast<const int32_t *>(data);
        break;
    }
    case 6:
        m_value6 = *static_cast<const int32_t *>(data);
        break;
    case 7:
        std::memcpy(m_record7, data, sizeof m_record7);
        break;
    case 8:
        m_labelTable = quintptr(*static_cast<const quintptr *>(data));
        break;
    default:
        break;
    }
    return 0;
}
