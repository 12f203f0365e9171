#include "papage/core/TrendLineRecord.h"

#include <QRgba64>

#include <algorithm>
#include <cstring>

TrendLineRecord TrendLineRecord::From(const TrendLineSetting &setting, bool hiddenFlag)
{
    TrendLineRecord r;
    std::memset(&r, 0, sizeof r);
    const QRgba64 c = setting.colour.rgba64();
    r.colourSpec = RgbSpec;
    r.alpha = c.alpha();
    r.red = c.red();
    r.green = c.green();
    r.blue = c.blue();
    r.attribute = setting.attribute;
    r.width = setting.width;
    r.hidden = hiddenFlag ? 1 : 0;
    return r;
}

TrendLineSetting TrendLineRecord::ApplyTo(const TrendLineSetting &setting) const
{
    TrendLineSetting s = setting;
    if (colourSpec == RgbSpec)
        s.colour = QColor::fromRgba64(red, green, blue, alpha);
    s.attribute = attribute;
    // The settings dialog offers 1 to 10; a damaged width must not make
    // every repaint stroke a line as wide as the screen.
    s.width = std::clamp(width, 1, 10);
    return s;
}
