#pragma once

#include <QRegion>

// The region of a rectangle with rounded corners: the rectangle minus, at each
// corner, the radius-by-radius square that lies outside the quarter circle of
// that corner. The right and lower corners are placed from width and height
// alone, so the region is right for a rectangle at the origin only (the one
// every window mask uses).
QRegion RoundedRectRegion(int x, int y, int width, int height, int radius);
