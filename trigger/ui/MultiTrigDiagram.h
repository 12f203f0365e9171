#pragma once

#include "trigger/core/MultiLevelSetting.h"

#include <QPixmap>
#include <QString>
#include <QVector>

// The picture above the multi-level dialog's level list: the caption
// column, each sequence's levels as boxes in the pattern band (a Then level
// joined to the one before it), the clock a level is sampled on and a
// trigger arrow where each sequence completes.
namespace MultiTrigDiagram {

constexpr int kHeight = 138;
constexpr int kFirstX = 95;
constexpr int kBoxWidth = 30;
constexpr int kLevelStep = 40;
constexpr int kOrShift = 15;

// The left edge of each level's box, in display order.
QVector<int> BoxLefts(const QVector<MultiLevelSetting::Entry> &levels);

// clockStyle is the "Sequence by" choice; clockCaption the text of the
// clock band ("Sample\nClock", the channel, or "State\nCondition").
QPixmap Draw(int width, const QVector<MultiLevelSetting::Entry> &levels, int clockStyle, const QString &clockCaption);

} // namespace MultiTrigDiagram
