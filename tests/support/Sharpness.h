#pragma once
#include <QImage>
#include <QRect>

namespace testsupport {

// The energy of the brightness steps between neighbouring pixels inside `box` (the whole picture
// when empty), per pixel: a soft edge spreads each step over more pixels, in smaller steps whose
// squares sum to less, so the sharper of two pictures of one scene has the higher energy.
double edgeEnergy(const QImage& image, QRect box = {});

} // namespace testsupport
