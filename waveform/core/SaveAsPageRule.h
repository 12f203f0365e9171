#pragma once

#include "waveform/core/SAVE_AS_OPTION.h"

#include <QtGlobal>

// When Save As makes the written file the page's own file. Only a page file
// of everything the page holds does: the page then is that file, its title
// names it and the next Save writes it. A range of the capture (between
// cursors, or some of the packets) and the text exports are copies of a
// part: the page keeps its file, its title and its unsaved changes, so that
// the next Save cannot put the whole page over the excerpt.
class SaveAsPageRule
{
public:
    // protocolPage: the packet range (rows 1 to `records`, as the dialog
    // proposes it) counts; a logic-analyzer range is whole when it runs from
    // the buffer's start to its end (no cursor named at either end).
    static bool TakesFile(const SAVE_AS_OPTION &option, bool protocolPage, qint64 records);
};
