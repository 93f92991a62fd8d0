#pragma once
// What the files of Application share among themselves and nobody else needs: the logging
// category, a few names and numbers, and small helpers.
#include "vozevozeruvu/display/Asset.h"
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

namespace flumora {

Q_DECLARE_LOGGING_CATEGORY(lcApplication)

namespace appshared {

inline const QString kPlaying = QStringLiteral("playing");
inline const QString kAfter = QStringLiteral("after");
inline const QString kPauseMenu = QStringLiteral("pauseMenu");

// Full screen as the game asks for it: the design stage at 32 bits.
inline constexpr int kFullWidth = 800, kFullHeight = 600, kFullDepth = 32;

// A web address the game may fetch from or hand to the browser.
bool isWebAddress(const QUrl& url);
// The campaign's level file: the embedded one unless a test or tool has named another.
const vozevozeruvu::Asset& campaignLevels();
// The music of a level by its background id.
const vozevozeruvu::Asset& musicFor(const QString& backgroundId);

} // namespace appshared
} // namespace flumora
