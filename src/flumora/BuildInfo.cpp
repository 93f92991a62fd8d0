// The game's identity, fixed at build time.
#include "BuildSettings.h"

namespace flumora::buildinfo {
const char* const GAME_ID = "flumora";
const char* const VERSION = "1.3.000";
} // namespace flumora::buildinfo
