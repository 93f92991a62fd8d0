#pragma once
#include "vozevozeruvu/savestate/StateSaveable.h"
#include <QString>

namespace vozevozeruvu {

// What opening a store had to do about what it found on the disk.
enum class StoreRecovery {
    None,             // read as it was last saved, or nothing saved yet
    RestoredPrevious, // the last save was damaged, gone or unreadable: the one before it was read instead
    StartedEmpty,     // something was there, but nothing of it could be read
};

// Why a store could not be read or written, in the terms the player is told.
enum class StoreFault {
    None,
    DiskFull,     // no space, a quota or a file-size limit
    NoPermission, // the system refuses access (permissions, a read-only or immutable file)
    NotAFile,     // something other than a plain file stands in the store's place
    TooLarge,     // larger than the store takes
    Other,        // any other failure of the disk
};

// A key-value store of records' external forms.
class SaveStateManager {
public:
    virtual ~SaveStateManager() = default;
    // Stores record.toExternalForm() under the key. False, with what was stored before left as
    // it was, when the store could not be written (lastFault() says why).
    virtual bool saveState(const StateSaveable& record, const QString& key) = 0;
    // False, with the record untouched, when nothing usable is stored under the key; otherwise
    // hands the stored form to record.loadExternalForm() and returns true.
    virtual bool loadState(const QString& key, StateSaveable& record) = 0;
    virtual bool clearState(const QString& key) = 0;
    // What the store had to do when it was opened, so that the player can be told.
    virtual StoreRecovery recovery() const { return StoreRecovery::None; }
    // Why the last save found at opening could not be read although nothing says it is damaged
    // (it is then left as it is and never written); None when it was read, damaged or absent.
    virtual StoreFault unreadable() const { return StoreFault::None; }
    // Why the last saveState or clearState failed; None after one that succeeded.
    virtual StoreFault lastFault() const { return StoreFault::None; }
};

} // namespace vozevozeruvu
