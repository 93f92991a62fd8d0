/*
 * Keeps a 1-based current frame within the frame count and reports moves to the frame handler. The
 * navigation calls and the stage's tick set or test the playing flag, then make any move through
 * showFrame, which marks the content changed and runs the handler.
 */
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "runtime/UncaughtError.h"
#include <algorithm>

namespace runtime {

// Like a timeline clip, one with more than one frame plays from the start.
MovieClip::MovieClip(int totalFrames) : m_totalFrames(std::max(1, totalFrames)), m_playing(m_totalFrames > 1) {}

MovieClip::~MovieClip()
{
    if (Stage* s = Stage::current())
        s->unregisterClip(this);
}

void MovieClip::setTotalFrames(int n)
{
    m_totalFrames = std::max(1, n);
    if (m_currentFrame > m_totalFrames)
        showFrame(m_totalFrames);
}

void MovieClip::play()
{
    m_playing = true;
}

void MovieClip::stop()
{
    m_playing = false;
}

void MovieClip::gotoAndPlay(int frame)
{
    // Set before the handler runs, so a handler that calls stop() on this frame has the last word.
    m_playing = true;
    showFrame(std::clamp(frame, 1, m_totalFrames));
}

void MovieClip::gotoAndStop(int frame)
{
    m_playing = false;
    showFrame(std::clamp(frame, 1, m_totalFrames));
}

void MovieClip::nextFrame()
{
    m_playing = false;
    if (m_currentFrame < m_totalFrames)
        showFrame(m_currentFrame + 1);
}

void MovieClip::prevFrame()
{
    m_playing = false;
    if (m_currentFrame > 1)
        showFrame(m_currentFrame - 1);
}

void MovieClip::setFrameHandler(std::function<void(int)> handler)
{
    m_frameHandler = std::move(handler);
    if (m_frameHandler)
        m_frameHandler(m_currentFrame);
}

void MovieClip::advanceFrame()
{
    if (!m_playing)
        return;
    // A non-looping clip still counts as playing while on its last frame; the tick after that
    // clears the flag.
    if (m_currentFrame < m_totalFrames)
        showFrame(m_currentFrame + 1);
    else if (m_loop && m_totalFrames > 1)
        showFrame(1);
    else
        m_playing = false;
}

void MovieClip::showFrame(int frame)
{
    // Going to the current frame again marks nothing changed, yet the handler still runs.
    if (frame != m_currentFrame)
        contentChanged();
    m_currentFrame = frame;
    if (m_frameHandler) {
        auto handler = m_frameHandler; // the handler may replace itself
        UncaughtError::guard("a movie clip's frame handler", [&] { handler(frame); });
    }
}

} // namespace runtime
