/*
 * Computes row moves and scroll positions as plain arithmetic, without touching a widget.
 * MoveForKey picks the new row from the key and the old view, then RevealRow scrolls just far
 * enough to show it. HintText is independent of both and shortens a text by counting its line
 * breaks.
 */
#include "papage/core/PATableNavigation.h"

#include <QRegularExpression>

#include <algorithm>

namespace PATableNavigation
{
namespace
{
constexpr int kHintLines = 20;
} // namespace

int RevealRow(int row, int value, int pageStep, int rows)
{
    pageStep = std::max(1, pageStep);
    // With fewer rows than a page this is 0, so the view stays at the top.
    const int highest = std::max(0, rows - pageStep);
    if (row < value)
        value = row;
    else if (row > value + pageStep - 1)
        value = row - pageStep + 1;
    // With a page of 10 and 100 rows, a view from 20 asked for row 35 moves to 26, showing 26 to
    // 35. The clamp also pulls back a view that starts beyond row 90.
    return std::clamp(value, 0, highest);
}

Place MoveForKey(Key key, Place from, int pageStep, int rows)
{
    if (rows <= 0)
        return Place{-1, 0};
    pageStep = std::max(1, pageStep);
    const int first = std::clamp(from.value, 0, std::max(0, rows - 1));
    const int last = first + pageStep - 1;
    int row = from.row < 0 ? first : std::min(from.row, rows - 1);
    switch (key) {
    case Key::Up:
        row -= 1;
        break;
    case Key::Down:
        row += 1;
        break;
    case Key::PageUp:
        // With rows 20 to 29 in view, row 25 goes to 20, and row 20 goes to 10. A row out of view
        // moves a full page from where it is.
        row = row > first && row <= last ? first : row - pageStep;
        break;
    case Key::PageDown:
        // In the same view, row 25 goes to 29, and row 29 goes to 39, which scrolls the view to
        // 30.
        row = row >= first && row < last ? last : row + pageStep;
        break;
    }
    row = std::clamp(row, 0, rows - 1);
    return Place{row, RevealRow(row, first, pageStep, rows)};
}

QString HintText(const QString &detail)
{
    // Detail texts are plain or rich; a rich one breaks its lines with <br>.
    static const QRegularExpression breaks(QStringLiteral("\\n|<br\\s*/?>"),
                                           QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator it = breaks.globalMatch(detail);
    int seen = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (++seen == kHintLines)
            return detail.left(m.capturedStart()) + m.captured() + QStringLiteral("...");
    }
    return detail;
}
} // namespace PATableNavigation
