#pragma once

#include <QColor>

#include <array>

// Two fixed palettes of opaque colours shared by the displays: ColorTable16
// gives the series colours of the trend graphs, ColorTable17 the state
// colours of the state-machine trigger editor (by state number). Index 3 of
// ColorTable17 is (255, 201, 12), not the (255, 201, 14) of ColorTable16.

inline constexpr std::array<QRgb, 16> ColorTable16 = {
    qRgb(155, 155, 155), qRgb(237, 28, 36),   qRgb(255, 127, 39),  qRgb(255, 242, 0),
    qRgb(24, 234, 2),    qRgb(0, 162, 232),   qRgb(255, 60, 151),  qRgb(163, 73, 164),
    qRgb(255, 174, 201), qRgb(255, 201, 14),  qRgb(239, 228, 176), qRgb(181, 230, 29),
    qRgb(153, 217, 234), qRgb(112, 146, 190), qRgb(200, 191, 231), qRgb(0, 0, 0),
};

inline constexpr std::array<QRgb, 17> ColorTable17 = {
    qRgb(239, 228, 176), qRgb(181, 230, 29),  qRgb(153, 217, 234), qRgb(255, 201, 12),  qRgb(112, 146, 190),
    qRgb(200, 191, 231), qRgb(255, 174, 201), qRgb(185, 122, 87),  qRgb(155, 155, 155), qRgb(255, 127, 39),
    qRgb(255, 242, 0),   qRgb(24, 234, 2),    qRgb(0, 162, 232),   qRgb(255, 60, 151),  qRgb(163, 73, 164),
    qRgb(0, 0, 0),       qRgb(0, 0, 0),
};
