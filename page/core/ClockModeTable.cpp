/*
 * Maps a clock mode number to its translated texts and icon path, and decides whether the mode may
 * run at a sample rate. Both text arrays are indexed by the mode, so their order must follow the
 * mode numbers.
 */
#include "page/core/ClockModeTable.h"

#include <QCoreApplication>

namespace {
// The macro only marks the literals for extraction; the translation happens at each lookup, under
// the same context name.
const char *const kMenuTexts[ClockModeTable::kCount] = {
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode (Default)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode (Record When CK0 = 1)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode (Record When CK0 = 0)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode (Latch on CK0 Rising)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode (Latch on CK0 Falling)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode (Latch on CK0 Changing)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode (Advanced)"),
};
const char *const kButtonTexts[ClockModeTable::kCount] = {
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(Default) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(CK0 = 1) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(CK0 = 0) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Rising) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Falling) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Changing) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Advanced) "),
};
} // namespace

QString ClockModeTable::MenuText(int mode)
{
    return IsValid(mode) ? QCoreApplication::translate("LaToolBar", kMenuTexts[mode]) : QString();
}

QString ClockModeTable::ButtonText(int mode)
{
    return IsValid(mode) ? QCoreApplication::translate("LaToolBar", kButtonTexts[mode]) : QString();
}

// The limit is inclusive: mode 3 passes at 300000000 and fails at 300000001. The mode itself is
// not range-checked.
bool ClockModeTable::IsAllowedAtRate(int mode, quint64 rate)
{
    return mode == 0 || rate <= quint64(kMaxRateForClockModes);
}

// An invalid mode such as 7 falls to the internal clock icon.
QString ClockModeTable::IconPath(int mode)
{
    return IsSynchronous(mode) ? QStringLiteral(":/icon/res/RVO_CLK_EXT.png")
                               : QStringLiteral(":/icon/res/RVO_CLK_INT.png");
}
