#pragma once

namespace runtime {
class Stage;
}

namespace fuzz {

// What every harness needs once per process: a headless application with the game's fonts and
// pictures, sound on the dummy driver, and no log output (a log line per input would slow the
// run and bury its report).
void setUpOnce();

// A stage kept for the whole run (it must outlive every input's tweens and timers, and the
// runtime's own statics must outlive it).
runtime::Stage& sharedStage();

} // namespace fuzz
