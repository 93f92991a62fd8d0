#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <cstdint>
#include <functional>

namespace flumora {

// The loading screen the program starts with: a picture, a cycling "Loading" text and a progress
// bar over black. When loading has ended it steps aside and adds what `makeApplication` builds
// (the application controller) as its only child.
//
// The whole program is in memory from the start on this platform, so by default loading ends on
// the first frame; a progress source can be given to show a longer load.
class Preloader : public runtime::Sprite {
public:
    struct Progress {
        double bytesLoaded = 1;
        double bytesTotal = 1;
    };
    using ApplicationFactory = std::function<runtime::DisplayObjectPtr()>;
    using ProgressSource = std::function<Progress()>;

    // The loading screen is set up when the preloader reaches the stage.
    explicit Preloader(ApplicationFactory makeApplication, ProgressSource progress = {});
    ~Preloader() override;

    bool isHandedOver() const { return m_handedOver; }
    std::uint32_t frameCounter() const { return m_counter; }
    // The loading screen's parts while it shows; null once handed over.
    const runtime::TextFieldPtr& loadingText() const { return m_text; }
    const runtime::SpritePtr& progressBar() const { return m_bar; }
    const runtime::BitmapPtr& loadingPicture() const { return m_picture; }
    // What the factory built, once handed over.
    const runtime::DisplayObjectPtr& application() const { return m_application; }

private:
    void start();
    void frameStep();
    void drawBar(const Progress& progress);
    void handOver();

    ApplicationFactory m_makeApplication;
    ProgressSource m_progress;
    runtime::BitmapPtr m_picture;
    runtime::TextFieldPtr m_text;
    runtime::SpritePtr m_bar;
    runtime::DisplayObjectPtr m_application;
    std::uint32_t m_counter = 0;
    runtime::Subscription m_added;
    runtime::Subscription m_frame;
    bool m_started = false;
    bool m_handedOver = false;
};

} // namespace flumora
