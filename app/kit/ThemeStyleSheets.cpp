/*
 * Builds one Qt style sheet as a string by filling theme colours into rule templates and appending
 * them block by block. The theme picks one of two constant colour tables, and every block but the
 * fixed tooltip rule takes its colours from it. The templates are shared, so both themes style the
 * same widget classes and differ only in colour.
 */
#include "app/kit/ThemeStyleSheets.h"

namespace {

// The strings are pasted unchanged into the sheet, so each must be valid style sheet syntax where
// its placeholder stands. A gradient fits as a whole background, but fieldGradientFrom becomes a
// stop inside another gradient and has to be a plain colour.
struct ThemeColours
{
    const char *background;
    const char *selection;
    const char *fieldGradientFrom;
    const char *button;
    const char *buttonHover;
    const char *buttonPressed;
    const char *accent; // item hover, headers, scroll bars, progress bars
    const char *splitter;
};

// Both tables are filled by position, so their entries must follow the member order of
// ThemeColours; a swapped pair would still compile and only show as wrong colours.
const ThemeColours kProtocol = {"rgb(201, 229, 229)",
                                "rgb(144, 185, 183)",
                                "rgb(201, 229, 229)",
                                "rgb(220, 242, 242)",
                                "rgb(202, 221, 220)",
                                "rgb(144, 185, 183)",
                                "rgb(155, 199, 187)",
                                "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(144, 185, 183), stop:1 "
                                "rgb(201, 229, 229))"};
const ThemeColours kLogic = {"rgb(200, 229, 255)", "rgb(154, 182, 205)", "rgb(200, 229, 255)",
                             "rgb(227, 242, 255)", "rgb(195, 215, 234)", "rgb(139, 164, 185)",
                             "rgb(162, 193, 218)", "rgb(141, 166, 187)"};

} // namespace

QString ThemeStyleSheet(ShellTheme theme, int comboMinHeight)
{
    // Every value other than ProtocolAnalyzer gets the blue table.
    const ThemeColours &c = theme == ShellTheme::ProtocolAnalyzer ? kProtocol : kLogic;
    // The fill runs from the theme colour at the top left corner to white at the bottom right.
    const QString field = QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 white)")
                              .arg(QLatin1String(c.fieldGradientFrom));
    // The trailing blank matters: the templates put min-width directly after this text.
    const QString fieldBox = QStringLiteral("border: 1px solid grey; padding: 2px; border-radius: 3px; ");
    QString sheet;
    sheet += QStringLiteral("QDialog, QMainWindow, QTabWidget::pane, QTabBar, QToolBar, QMenuBar { "
                            "background-color: %1; }\n")
                 .arg(QLatin1String(c.background));
    // Selected and hover rules weigh the same, so the later one wins: a selected tab under the
    // mouse shows the hover colour.
    sheet += QStringLiteral("QTabBar::tab { background-color: %1; padding: 2px 8px; }\n"
                            "QTabBar::tab:selected { background-color: %2; }\n"
                            "QTabBar::tab:hover { background-color: %3; }\n")
                 .arg(QLatin1String(c.button), QLatin1String(c.buttonPressed), QLatin1String(c.accent));
    sheet += QStringLiteral("QTreeView, QListView, QTableView, QLineEdit, QTextEdit, QPlainTextEdit, "
                            "QDoubleSpinBox, QMenu { background: %1; %2min-width: 14px; min-height: 14px; "
                            "selection-background-color: %3; selection-color: black; }\n")
                 .arg(field, fieldBox, QLatin1String(c.selection));
    // The number needs its own arg() call between the string ones. Each call fills the lowest
    // placeholders still open: first %1 and %2, then the height as %3 (17 gives "min-height:
    // 17px"), then the colour as %4. Another order would put the colour into min-height.
    sheet += QStringLiteral("QComboBox { background: %1; %2min-width: 14px; min-height: %3px; "
                            "selection-background-color: %4; selection-color: black; }\n")
                 .arg(field, fieldBox)
                 .arg(comboMinHeight)
                 .arg(QLatin1String(c.selection));
    sheet += QStringLiteral("QTreeView::item:hover, QListView::item:hover, QTableView::item:hover, "
                            "QMenu::item:selected { background-color: %1; }\n")
                 .arg(QLatin1String(c.accent));
    // A pressed button is normally under the mouse too, so the pressed rule has to follow the
    // hover rule to win.
    sheet +=
        QStringLiteral("QPushButton, QToolButton { background-color: %1; padding: 2px; border-radius: 3px; "
                       "border: 1px solid grey; }\n"
                       "QToolButton[autoRaise=\"true\"] { border: none; }\n"
                       "QPushButton:hover, QToolButton:hover { background-color: %2; }\n"
                       "QPushButton:pressed, QToolButton:pressed, QPushButton:checked, "
                       "QToolButton:checked { background-color: %3; }\n")
            .arg(QLatin1String(c.button), QLatin1String(c.buttonHover), QLatin1String(c.buttonPressed));
    sheet += QStringLiteral("QRadioButton::indicator:checked { background-color: %1; border: 1px solid grey; "
                            "border-radius: 6px; }\n")
                 .arg(QLatin1String(c.buttonPressed));
    // %1 stands in three rules, and arg() replaces every occurrence with the accent colour.
    sheet += QStringLiteral(
                 "QHeaderView::section { background-color: %1; border: 1px solid grey; padding: 2px; }\n"
                 "QScrollBar { background-color: %2; }\n"
                 "QScrollBar::handle { background-color: %1; border-radius: 3px; }\n"
                 "QProgressBar { border: 1px solid grey; border-radius: 3px; text-align: center; }\n"
                 "QProgressBar::chunk { background-color: %1; }\n")
                 .arg(QLatin1String(c.accent), QLatin1String(c.background));
    sheet += QStringLiteral("QSplitter::handle { background: %1; }\n").arg(QLatin1String(c.splitter));
    sheet +=
        QStringLiteral("QToolTip { background-color: rgb(255, 255, 190); color: black; border: 1px solid "
                       "grey; }\n");
    return sheet;
}
