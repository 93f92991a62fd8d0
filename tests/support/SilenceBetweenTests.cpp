// Compiled into each of the game's test programs: every test ends with nothing left playing and
// the volumes as the sound manager starts with. Effects on the dummy driver play out in real time,
// so a run of quick tests that each start a few sounds would otherwise keep every channel busy
// for the tests after them, whose sounds would then find no free channel.
#include "vozevozeruvu/utils/SoundManager.h"
#include <gtest/gtest.h>

namespace {

class SilenceBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        auto& sound = vozevozeruvu::SoundManager::getInstance();
        sound.stopMusic();
        sound.stopAllSounds();
        sound.setSoundVolume(1);
        sound.setMusicVolume(1);
    }
};

// Appended before main() runs the tests; GoogleTest owns it from then on.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SilenceBetweenTests);
    return true;
}();

} // namespace
