#pragma once
#include "flumora/display/ui/MouseCursor.h"
#include "flumora/ui/UIManager.h"
#include "runtime/Sprite.h"
#include "support/StageFixture.h"
#include <memory>

namespace testsupport {

// A stage on the manual clock with the game's interactive and static UI layers (the static one on
// top) and the UI manager over them, as the application sets them up. The manager and the cursor
// are reset at the end of the test.
class UiStageFixture : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        stage().addChild(interactiveLayer);
        stage().addChild(staticLayer);
        flumora::UIManager::create(staticLayer, interactiveLayer);
    }
    void TearDown() override
    {
        flumora::UIManager::reset();
        flumora::MouseCursor::reset();
        StageFixture::TearDown();
    }

    const flumora::UIManager& ui() const { return flumora::UIManager::getInstance(); }

    std::shared_ptr<runtime::Sprite> interactiveLayer = std::make_shared<runtime::Sprite>();
    std::shared_ptr<runtime::Sprite> staticLayer = std::make_shared<runtime::Sprite>();
};

} // namespace testsupport
