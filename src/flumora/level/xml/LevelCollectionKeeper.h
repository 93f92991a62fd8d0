#pragma once
#include "flumora/level/LevelDef.h"
#include <QList>
#include <map>
#include <memory>

namespace vozevozeruvu {
struct Asset;
}

namespace flumora {

// The collections of the game's own level files, each read and checked once and then kept: the
// files are built into the program and cannot change while it runs, so reading one again would
// give the same levels. One keeper serves one run of the game.
//
// A file can also be read a slice at a time (readStep), so that the half megabyte of the campaign
// never holds up a frame: first the parse, then a few levels a step, then the check. Asking for
// the collection reads whatever is left at once.
class LevelCollectionKeeper {
public:
    static constexpr int LEVELS_PER_STEP = 25;

    LevelCollectionKeeper();
    ~LevelCollectionKeeper();
    LevelCollectionKeeper(const LevelCollectionKeeper&) = delete;
    LevelCollectionKeeper& operator=(const LevelCollectionKeeper&) = delete;

    // The playable levels of the file, in their order. Empty (with a log line) when the file
    // cannot be opened, is not well-formed or holds no playable level.
    const QList<LevelDef>& collection(const vozevozeruvu::Asset& file);
    // Reads the next slice of the file; true once its collection is kept.
    bool readStep(const vozevozeruvu::Asset& file);
    bool isKept(const vozevozeruvu::Asset& file) const;

private:
    struct File;
    File& fileFor(const vozevozeruvu::Asset& asset);

    // By the asset's address: assets are the catalogue's constants.
    std::map<const vozevozeruvu::Asset*, std::unique_ptr<File>> m_files;
};

} // namespace flumora
