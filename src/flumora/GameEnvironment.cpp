/*
 * Gives the header's three edition ids their one definition and their text values.
 */
#include "flumora/GameEnvironment.h"

namespace flumora {

const QString GameEnvironment::WEB = QStringLiteral("web");
const QString GameEnvironment::LOCAL = QStringLiteral("local");
const QString GameEnvironment::STANDALONE = QStringLiteral("standalone");

} // namespace flumora
