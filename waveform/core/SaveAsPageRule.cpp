/*
 * Rules out the text exports first, then judges the range by packet numbers or by cursor codes.
 */
#include "waveform/core/SaveAsPageRule.h"

bool SaveAsPageRule::TakesFile(const SAVE_AS_OPTION &option, bool protocolPage, qint64 records)
{
    if (option.fileType != SAVE_AS_OPTION::PageFile)
        return false;
    // With 500 records, 1 to 500 passes and 2 to 500 fails; with no records any range passes.
    if (protocolPage)
        return records <= 0 || (option.rangeStart <= 1 && qint64(option.rangeEnd) >= records);
    return SAVE_AS_OPTION::CursorOfRangeCode(option.rangeStart) < 0 &&
           SAVE_AS_OPTION::CursorOfRangeCode(option.rangeEnd) < 0;
}
