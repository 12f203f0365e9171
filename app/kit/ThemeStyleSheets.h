#pragma once

#include <QString>

// The two colour themes of the main window: one for protocol-analyzer work
// (teal), one for logic-analyzer work (blue). Both cover the same widget
// classes; spin boxes and check-box indicators keep the base style.
enum class ShellTheme
{
    ProtocolAnalyzer,
    LogicAnalyzer
};

// comboMinHeight: 17 in the sheets the carrier labels hold; the window's
// initial sheet treats combo boxes like the other fields (14).
QString ThemeStyleSheet(ShellTheme theme, int comboMinHeight = 17);
