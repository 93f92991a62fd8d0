#pragma once
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include <QString>
#include <memory>

namespace flumora {

// The game's store: the keys of its records and what the store may hold, so that a store whose
// records the game would not take counts as damaged before anything of it is loaded, exactly
// like a store cut short: it is set aside and the save before it is read instead.
class SavedRecords {
public:
    static inline const QString PROFILES_KEY = QStringLiteral("profiles");
    static inline const QString CONFIG_KEY = QStringLiteral("gameConfig");
    static inline const QString GAME_DATA_KEY = QStringLiteral("gameData");

    // The store holds the settings and a profile or a few, each with at most a result per level
    // of the campaign: some 25 KB a profile as it is written. A larger file is no save of this
    // game, and reading one of tens of megabytes took seconds and gigabytes.
    static constexpr qint64 MAX_STORE_BYTES = 2 * 1024 * 1024;

    // The rules of the game's store: profiles and settings as the game writes them, and the size.
    static vozevozeruvu::SOSaveStateManagerImpl::Rules rules();
    // The game's store of that name in the storage folder.
    static std::shared_ptr<vozevozeruvu::SOSaveStateManagerImpl> open(const QString& storeName);
};

} // namespace flumora
