#pragma once

#include <QRgb>

#include <array>

// The colours of labels, notes and cursor tags: 16 colours followed by black
// entries (the texts on light cursor tags). A label's iColorIdx indexes it.
inline constexpr std::array<QRgb, 20> LabelPalette = {
    qRgb(255, 255, 255), qRgb(155, 155, 155), qRgb(237, 28, 36),  qRgb(255, 127, 39),  qRgb(255, 242, 0),
    qRgb(24, 234, 2),    qRgb(0, 162, 232),   qRgb(255, 60, 151), qRgb(163, 73, 164),  qRgb(255, 174, 201),
    qRgb(255, 201, 14),  qRgb(239, 228, 176), qRgb(181, 230, 29), qRgb(153, 217, 234), qRgb(112, 146, 190),
    qRgb(200, 191, 231), qRgb(0, 0, 0),       qRgb(0, 0, 0),      qRgb(0, 0, 0),       qRgb(0, 0, 0),
};

// The palette colour of channel c inside a bus or decoder row when channels
// are drawn in their own colours: ChannelColorIndex[(c + 8) mod 12].
inline constexpr std::array<int, 12> ChannelColorIndex = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};

// The palette index of cursors A..Z; cursor T (the trigger cursor) is red.
inline constexpr std::array<int, 26> CursorColorIndex = {5,  4,  13, 7, 6,  12, 14, 0,  1,  3, 8, 9, 10,
                                                         11, 15, 5,  4, 13, 7,  2,  12, 14, 0, 1, 3, 8};

// The palette index of a tag's letter for each tag colour 0..15.
inline constexpr std::array<int, 16> CursorTextColorIndex = {16, 0,  16, 16, 16, 16, 4, 0,
                                                             0,  16, 16, 16, 16, 16, 0, 16};

// A palette entry; indexes outside the table read as white.
inline QRgb LabelColor(int index)
{
    return index >= 0 && index < int(LabelPalette.size()) ? LabelPalette[size_t(index)] : LabelPalette[0];
}

// The palette entry of a channel drawn in its own colour.
inline QRgb ChannelColor(int channel)
{
    return LabelPalette[size_t(ChannelColorIndex[size_t(((channel + 8) % 12 + 12) % 12)])];
}
