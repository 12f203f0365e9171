#pragma once

#include <QtGlobal>

#include <cstddef>

// One user note of a waveform area. A page file holds the record byte for
// byte (little-endian) followed by its payload; each build writes its own
// form, 136 bytes in the 64-bit build and 128 in the 32-bit one, and the
// reader takes either by the record size in the first word.
struct COMMENT_INFO
{
    static constexpr int TextPayloadSize = 1024;
    static constexpr int Size64 = 136;
    static constexpr int Size32 = 128;

    qint32 iRecordSize;
    qint32 iPinned;        // 1: the window follows the time axis
    qint64 i64RegionStart; // ps from the first record's timestamp
    qint64 i64RegionEnd;
    qint32 iRegionTop;
    qint32 iRegionHeight;
    qint64 i64AnchorTime;
    qint32 iWindowX;
    qint32 iWindowY;
    qint32 iWindowWidth;
    qint32 iWindowHeight;
    qint32 iKind; // 0 text note, 1 picture note
    qint32 iColor;
    qint32 iShown; // 100 shown, 0 hidden
    qint32 iReserved0;
    char szTitle[32]; // local 8-bit encoding, at most 31 characters
    qint64 i64Reserved1;
    qint64 i64Reserved2;
    qint32 iPayloadSize;
#if Q_PROCESSOR_WORDSIZE == 8
    qint32 iReserved3;
#endif
    char *pPayload; // meaningless in a file; replaced on loading
};
typedef COMMENT_INFO *LPCOMMENT_INFO;

static_assert(offsetof(COMMENT_INFO, i64RegionStart) == 8 && offsetof(COMMENT_INFO, i64AnchorTime) == 32,
              "note record layout");
static_assert(offsetof(COMMENT_INFO, iKind) == 56 && offsetof(COMMENT_INFO, szTitle) == 72,
              "note record layout");
static_assert(offsetof(COMMENT_INFO, iPayloadSize) == 120, "note record layout");
#if Q_PROCESSOR_WORDSIZE == 8
static_assert(sizeof(COMMENT_INFO) == COMMENT_INFO::Size64 && offsetof(COMMENT_INFO, pPayload) == 128,
              "note record of the 64-bit build");
#else
static_assert(sizeof(COMMENT_INFO) == COMMENT_INFO::Size32 && offsetof(COMMENT_INFO, pPayload) == 124,
              "note record of the 32-bit build");
#endif
