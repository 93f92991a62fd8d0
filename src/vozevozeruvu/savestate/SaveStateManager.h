#pragma once
#include "vozevozeruvu/savestate/StateSaveable.h"
#include <QString>

namespace vozevozeruvu {

// A key-value store of records' external forms.
class SaveStateManager {
public:
    virtual ~SaveStateManager() = default;
    // Stores record.toExternalForm() under the key.
    virtual bool saveState(const StateSaveable& record, const QString& key) = 0;
    // False, with the record untouched, when nothing usable is stored under the key; otherwise
    // hands the stored form to record.loadExternalForm() and returns true.
    virtual bool loadState(const QString& key, StateSaveable& record) = 0;
    virtual bool clearState(const QString& key) = 0;
};

} // namespace vozevozeruvu
