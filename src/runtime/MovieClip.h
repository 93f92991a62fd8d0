#pragma once
#include "runtime/Sprite.h"
#include <functional>
#include <vector>

namespace runtime {

// A sprite with numbered frames (1-based). Playing advances one frame per display frame; at the
// last frame it wraps to 1 unless `loop` is false, in which case it stops there.
// What a frame shows is up to the frame handler (called on every frame change), so animated
// assets can be built in code.
class MovieClip : public Sprite {
public:
    explicit MovieClip(int totalFrames = 1);
    ~MovieClip() override;

    int currentFrame() const { return m_currentFrame; }
    int totalFrames() const { return m_totalFrames; }
    void setTotalFrames(int n);
    bool isPlaying() const { return m_playing; }
    bool loop() const { return m_loop; }
    void setLoop(bool v) { m_loop = v; }

    void play();
    void stop();
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    void nextFrame();
    void prevFrame();

    // Called with the new frame number whenever the frame changes (and once for frame 1 when set).
    void setFrameHandler(std::function<void(int frame)> handler);

    // Volume of the clip's own sound (0..1).
    double soundVolume() const { return m_soundVolume; }
    void setSoundVolume(double v) { m_soundVolume = v; }

    // Advances one frame if playing; the stage calls this once per frame for clips on stage.
    void advanceFrame();

private:
    void showFrame(int frame);
    int m_currentFrame = 1;
    int m_totalFrames = 1;
    bool m_playing = false;
    bool m_loop = true;
    double m_soundVolume = 1;
    std::function<void(int)> m_frameHandler;
};
using MovieClipPtr = std::shared_ptr<MovieClip>;

} // namespace runtime
