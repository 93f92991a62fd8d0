#pragma once
#include "vozevozeruvu/savestate/StateSaveable.h"
#include <QString>

namespace vozevozeruvu {

// What opening a store had to do about what it found on the disk.
enum class StoreRecovery {
    None,             // read as it was last saved, or nothing saved yet
    RestoredPrevious, // the last save was damaged or gone: the one before it was read instead
    StartedEmpty,     // the last save was damaged and nothing before it could be read
};

// A key-value store of records' external forms.
class SaveStateManager {
public:
    virtual ~SaveStateManager() = default;
    // Stores record.toExternalForm() under the key. False, with what was stored before left as
    // it was, when the store could not be written.
    virtual bool saveState(const StateSaveable& record, const QString& key) = 0;
    // False, with the record untouched, when nothing usable is stored under the key; otherwise
    // hands the stored form to record.loadExternalForm() and returns true.
    virtual bool loadState(const QString& key, StateSaveable& record) = 0;
    virtual bool clearState(const QString& key) = 0;
    // What the store had to do when it was opened, so that the player can be told.
    virtual StoreRecovery recovery() const { return StoreRecovery::None; }
};

} // namespace vozevozeruvu
