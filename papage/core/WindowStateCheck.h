#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QDataStream;

// Whether the bytes of a main window's saved state (QMainWindow::saveState
// of Qt 5) are exactly such a state for the window's own docks and tool
// bars, read before they are handed to restoreState, which trusts their
// dock areas, tab indexes and counts and fails hard on damaged ones.
//
// The state, in Qt's data stream (big-endian):
//   qint32 0xff, qint32 the state's version;
//   uchar 0xfd, qint32 dock area count (at most 4), per area: qint32 area
//   (0 to 3, each once), QSize, an area layout; QSize of the centre, four
//   qint32 corner areas (1, 2, 4 or 8);
//   per floating tab group: uchar 0xf9, QRect, an area layout;
//   uchar 0xfc, qint32 tool bar line count, per line: qint32 area (0 to 3),
//   qint32 tool bar count, per tool bar: QString name, uchar shown and
//   orientation bits, qint32 position, qint32 preferred size, two quint32 of
//   its packed geometry.
// An area layout: uchar 0xfc (a sequence) or 0xfa and qint32 current tab
// (-1 or an item), uchar orientation (1 or 2), qint32 item count, per item:
// uchar 0xfb, QString dock name, uchar flags (bit 0 shown, bit 1 floating)
// and four qint32 (position, size, minimum width and height; the geometry
// of a floating dock), or uchar 0xfc, four qint32 and a nested area layout.
class WindowStateCheck
{
    Q_DECLARE_TR_FUNCTIONS(WindowStateCheck)
public:
    // True when `state` is such a state of `version` naming only the given
    // docks and tool bars (each at most once) and nothing follows it; false
    // with the reason otherwise.
    static bool Holds(const QByteArray &state, int version, const QStringList &docks,
                      const QStringList &toolBars, QString *why);

private:
    struct Reader;
};
