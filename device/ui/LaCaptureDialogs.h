#pragma once

#include "device/core/GlitchFilterSetting.h"
#include "device/core/SwFilterSetting.h"

class QWidget;

// The capture-setting dialogs as the logic-analyzer page runs them for its
// acquisition controller (LaCapturePage): each edits the record in place and
// returns true when the user accepted it.
namespace LaCaptureDialogs {
bool RunGlitchFilter(QWidget *parent, GlitchFilterSetting &setting, quint64 baseRate, int channels);
bool RunSWGlitchFilter(QWidget *parent, SwFilterSetting &setting, int channels);
} // namespace LaCaptureDialogs
