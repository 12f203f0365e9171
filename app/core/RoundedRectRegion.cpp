/*
 * Starts from the full rectangle and takes four corner pieces away, each made by one helper that
 * subtracts a circle from a square.
 */
#include "app/core/RoundedRectRegion.h"

namespace {

QRegion cornerPiece(int squareX, int squareY, int circleX, int circleY, int radius)
{
    const QRegion square(squareX, squareY, radius, radius);
    const QRegion circle(circleX, circleY, 2 * radius, 2 * radius, QRegion::Ellipse);
    // With radius 8 and both origins at 0, the circle is 16 wide, so only the square's outer
    // corner survives.
    return square.subtracted(circle);
}

} // namespace

QRegion RoundedRectRegion(int x, int y, int width, int height, int radius)
{
    QRegion region(x, y, width, height);
    if (radius <= 0)
        return region;
    region -= cornerPiece(x, y, x, y, radius);
    region -= cornerPiece(width - radius, y, width - 2 * radius, y, radius);
    region -= cornerPiece(x, height - radius, x, height - 2 * radius, radius);
    region -= cornerPiece(width - radius, height - radius, width - 2 * radius, height - 2 * radius, radius);
    return region;
}
