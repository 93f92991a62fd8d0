// Tutorial text from a level file, cut as the level reader cuts it, through the sanitiser into a
// baked tutorial bubble. The first byte chooses a tap bubble (bit 0), the narrow one (bit 1) and
// a text as long as a step may hold (bit 2: the rest repeated up to the reader's limit); the rest
// is the text, as UTF-8. Whatever the text, the bubble is no taller than its field shows and asks
// for no picture beyond the runtime's cap: either would end the run as a finding. Long texts are
// explored, not only grown towards: a length brings no new coverage, so libFuzzer keeps the
// shortest input of a kind; bit 2 makes a long one of any, the seeds hold the longest, tallest and
// widest texts a step may hold, and `fuzz/run` lets inputs be that long from the start.
#include "FuzzSetup.h"
#include "flumora/display/entities/TutorialBubble.h"
#include "flumora/level/LevelDef.h"
#include "flumora/level/xml/LevelValidator.h"
#include "runtime/PictureLimit.h"
#include "runtime/Stage.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The field's 500 pixels of text and the box's 25 around them.
constexpr double MAX_BUBBLE_HEIGHT = 525;

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "tutorial bubble: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUpOnce();
    if (size == 0)
        return 0;
    runtime::Stage& stage = fuzz::sharedStage(); // the bubble's tweens and sounds run on its clock
    // What the level reader lets through to the bubble.
    QString message = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if ((data[0] & 4) != 0 && !message.isEmpty())
        message = message.repeated(flumora::LevelValidator::MAX_MESSAGE_LENGTH / message.size() + 1);
    flumora::LevelDef level;
    level.tutorialmessages.append(flumora::TutorialMsgDef(message));
    flumora::LevelValidator::trimToLimits(level);
    const QString text = level.tutorialmessages.first().message;
    const std::int64_t refusedBefore = runtime::PictureLimit::refusals();
    auto bubble = std::make_shared<flumora::TutorialBubble>(text, (data[0] & 1) != 0, (data[0] & 2) != 0);
    if (bubble->bubbleHeight() > MAX_BUBBLE_HEIGHT)
        finding("taller than its text field");
    if (runtime::PictureLimit::refusals() != refusedBefore)
        finding("asked for a picture beyond the cap");
    bubble->show();
    stage.advance(100);
    bubble->shutdown();
    return 0;
}
