#pragma once

#include <QtGlobal>

#include <cstddef>

// Kinds of a label (row) of the waveform area.
enum : qint32
{
    LABEL_CHANNEL = 0,
    LABEL_BUS = 1,
    LABEL_DECODE = 2,
    LABEL_DSO = 4
};

// How a bus label shows its value (iValueType): a text of BusValueText, or
// drawn as a chart of the value.
enum : qint32
{
    VALUE_HEX = 0,
    VALUE_DECIMAL = 1,
    VALUE_OCTAL = 2,
    VALUE_BINARY = 3,
    VALUE_CHARACTER = 4,
    VALUE_CHART_UNSIGNED = 6,
    VALUE_CHART_SIGNED = 7
};

// One label of a waveform area, laid out as it lies in memory; this raw form
// is also what the label save files hold, followed by the channel list.
// piChList belongs to the holder of the record and is meaningless in a file.
struct CHINFO
{
    char szLabelName[32];
    qint32 iLabelType;
    qint32 iChCount;
    qint32 *piChList;
    qint32 iColorIdx;
    qint32 iHeight;
    qint32 iDecodeIdx; // negative: no decoder; recomputed from szDecodeName on load
    char szDecodeName[16];
    qint32 iValueType;
    quint32 u32Flags;
    quint64 u64VoltPerDiv; // 0 reads as 1,000,000
    qint32 iDsoOffset;
    char reserved[12];
};
typedef CHINFO *LPCHINFO;

#if Q_PROCESSOR_WORDSIZE == 8
static_assert(sizeof(CHINFO) == 112, "raw label record of the 64-bit build");
static_assert(offsetof(CHINFO, iColorIdx) == 48 && offsetof(CHINFO, szDecodeName) == 60, "raw label layout");
static_assert(offsetof(CHINFO, u32Flags) == 80 && offsetof(CHINFO, u64VoltPerDiv) == 88, "raw label layout");
static_assert(offsetof(CHINFO, iDsoOffset) == 96, "raw label layout");
#else
static_assert(sizeof(CHINFO) == 104, "raw label record of the 32-bit build");
static_assert(offsetof(CHINFO, iColorIdx) == 44 && offsetof(CHINFO, szDecodeName) == 56, "raw label layout");
static_assert(offsetof(CHINFO, u32Flags) == 76 && offsetof(CHINFO, u64VoltPerDiv) == 80, "raw label layout");
static_assert(offsetof(CHINFO, iDsoOffset) == 88, "raw label layout");
#endif
static_assert(offsetof(CHINFO, iLabelType) == 32 && offsetof(CHINFO, piChList) == 40, "raw label layout");

// The 96-byte little-endian label record of the page file, the same in both
// builds; the channel lists follow after the last record.
namespace ChInfoFileForm {
constexpr int Size = 96;
constexpr int LabelType = 0;
constexpr int ChCount = 4;
constexpr int ColorIdx = 8;
constexpr int Height = 12;
constexpr int DecodeIdx = 16;
constexpr int ValueType = 20;
constexpr int Flags = 24;
constexpr int VoltPerDiv = 32;
constexpr int DsoOffset = 40;
constexpr int DecodeName = 48;
constexpr int LabelName = 64;

// Fills out[Size]; the reserved words are 0.
void Write(const CHINFO &info, char *out);
// Reads a record; piChList becomes null, the names are NUL-terminated.
void Read(const char *in, CHINFO &info);
} // namespace ChInfoFileForm

// The raw record of either build (112 or 104 bytes) into this build's form,
// so label files move between the builds. False for any other size.
bool ReadChInfoRawRecord(const char *in, int recordSize, CHINFO &info);
