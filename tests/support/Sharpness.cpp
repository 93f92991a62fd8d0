/*
 * Sums the squared grey steps from each pixel to its left and upper neighbours, then divides by
 * the area of the box.
 */
#include "support/Sharpness.h"

namespace testsupport {

double edgeEnergy(const QImage& image, QRect box)
{
    box = box.isEmpty() ? image.rect() : box.intersected(image.rect());
    if (box.width() < 2 || box.height() < 2)
        return 0;
    double sum = 0;
    // Starting one row and one column in keeps both neighbours inside the box.
    for (int y = box.top() + 1; y <= box.bottom(); ++y)
        for (int x = box.left() + 1; x <= box.right(); ++x) {
            const int c = qGray(image.pixel(x, y));
            const int dx = c - qGray(image.pixel(x - 1, y)), dy = c - qGray(image.pixel(x, y - 1));
            sum += dx * dx + dy * dy;
        }
    return sum / (static_cast<double>(box.width()) * box.height());
}

} // namespace testsupport
