#pragma once

#include <QString>

// The style sheet of the storage buses' filter panels whose groups are
// checkable boxes with radio rows (UHS-II, NAND): hovered boxes and radios
// tinted, backgrounds transparent, 14-pixel box indicators with a cyan to
// white gradient and the tick picture when checked, 7-pixel radio
// indicators whose gradient runs to black when checked. Registers the tick
// picture and the bound signs (":/image/res/RVO_GEQ.png", "RVO_LEQ.png") on
// first use.
QString StoragePanelStyleSheet();
