#pragma once
#include "runtime/Sprite.h"
#include <memory>

namespace flumora {

// A content container that reports itself `subHeight` pixels shorter than it is, so the dialog
// frame around it comes out shorter and its button row overlaps the content's bottom.
//
// The display runtime measures a container from its subtree, which a subclass cannot change, so
// while the frame is measured the helper stands behind a scroll rectangle of its reported size;
// releaseMeasure() lifts it once the frame is laid out, and everything shows again.
class ContentHelper : public runtime::Sprite {
public:
    double subHeight = 0;

    // The height the helper reports: its real height less subHeight.
    double reportedHeight() const;
    // From now until releaseMeasure(), width() and height() give the reported size.
    void beginMeasure();
    void releaseMeasure();
    bool isMeasuring() const { return m_measuring; }

private:
    bool m_measuring = false;
};
using ContentHelperPtr = std::shared_ptr<ContentHelper>;

} // namespace flumora
