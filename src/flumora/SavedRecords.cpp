/*
 * Builds the rules for the game's store, checks for two of its records and a size limit, and opens
 * a store by name under them.
 */
#include "flumora/SavedRecords.h"
#include "flumora/Config.h"
#include "flumora/Profiles.h"

namespace flumora {

vozevozeruvu::SOSaveStateManagerImpl::Rules SavedRecords::rules()
{
    vozevozeruvu::SOSaveStateManagerImpl::Rules rules;
    // GAME_DATA_KEY gets no check here.
    rules.checks[PROFILES_KEY] = &Profiles::problemWithForm;
    rules.checks[CONFIG_KEY] = &Config::problemWithForm;
    rules.maxFileBytes = MAX_STORE_BYTES;
    return rules;
}

std::shared_ptr<vozevozeruvu::SOSaveStateManagerImpl> SavedRecords::open(const QString& storeName)
{
    return vozevozeruvu::SOSaveStateManagerImpl::create(storeName, rules());
}

} // namespace flumora
