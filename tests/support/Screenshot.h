#pragma once
#include "runtime/Stage.h"
#include <QImage>
#include <QString>

namespace testsupport {

// PNGs for a person to look at after a run, under build/test-artifacts/.
class Screenshot {
public:
    // The folder (made when missing).
    static QString directory();
    // Writes <name>.png and returns its path (empty when it could not be written).
    static QString save(const QImage& image, const QString& name);
    // The stage's visible rectangle at 1:1.
    static QString save(const runtime::Stage& stage, const QString& name);
};

} // namespace testsupport
