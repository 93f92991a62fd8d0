/*
 * Checks requested picture sizes against a side cap and a pixel cap. A refusal adds to a
 * program-wide count and is logged once per site and size, while an accepted size leaves no trace.
 */
#include "runtime/PictureLimit.h"
#include <QDebug>
#include <algorithm>
#include <QSet>
#include <QString>

namespace runtime {

namespace {

std::int64_t g_refusals = 0;

} // namespace

bool PictureLimit::fits(int width, int height)
{
    // Multiplied in 64 bits, so large sides cannot overflow. 8192 × 8192 passes both side tests
    // but its 67,108,864 pixels exceed the 33,177,600 allowed. Zero or negative sides count as no
    // pixels and fit.
    return width <= MAX_SIDE && height <= MAX_SIDE && std::int64_t(std::max(0, width)) * std::max(0, height) <= MAX_PIXELS;
}

bool PictureLimit::allows(int width, int height, const char* what)
{
    if (fits(width, height))
        return true;
    ++g_refusals;
    // Remembered by site and size; the set stays small because only refusals enter it.
    static QSet<QString> logged;
    const QString key = QStringLiteral("%1 %2x%3").arg(QLatin1String(what)).arg(width).arg(height);
    // After 256 different refusals new ones are still counted but no longer logged.
    if (logged.size() < 256 && !logged.contains(key)) {
        logged.insert(key);
        qWarning().noquote() << QStringLiteral("runtime: refused a %1 × %2 picture (%3): larger than %4 × %4 or %5 pixels; "
                                               "it draws nothing")
                                    .arg(width)
                                    .arg(height)
                                    .arg(QLatin1String(what))
                                    .arg(MAX_SIDE)
                                    .arg(MAX_PIXELS);
    }
    return false;
}

std::int64_t PictureLimit::refusals()
{
    return g_refusals;
}

} // namespace runtime
