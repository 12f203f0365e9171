#pragma once

#include <QColor>

// How a trend view draws one of its series. The attribute is kept and stored
// for the protocol module that set it; drawing does not use it.
struct TrendLineSetting
{
    QColor colour;
    int attribute = 0;
    int width = 1;
};
