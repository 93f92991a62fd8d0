/*
 * Passes each call on to a file store of the same name and returns its answer unchanged. Only
 * failed saves and clears are logged on the bridge; a load that returns false is not, since that
 * is also the answer for a key never saved.
 */
#include "vozevozeruvu/savestate/NWSaveStateManagerImpl.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"

namespace vozevozeruvu {

// The bridge is kept by reference and must outlive this object.
NWSaveStateManagerImpl::NWSaveStateManagerImpl(const QString& storeName, NWBridge& bridge)
    : m_bridge(bridge), m_files(SOSaveStateManagerImpl::create(storeName))
{
}

NWSaveStateManagerImpl::~NWSaveStateManagerImpl() = default;

bool NWSaveStateManagerImpl::saveState(const StateSaveable& record, const QString& key)
{
    const bool ok = m_files->saveState(record, key);
    if (!ok)
        m_bridge.log(QStringLiteral("host store: saving \"%1\" failed").arg(key));
    return ok;
}

bool NWSaveStateManagerImpl::loadState(const QString& key, StateSaveable& record)
{
    return m_files->loadState(key, record);
}

bool NWSaveStateManagerImpl::clearState(const QString& key)
{
    const bool ok = m_files->clearState(key);
    if (!ok)
        m_bridge.log(QStringLiteral("host store: clearing \"%1\" failed").arg(key));
    return ok;
}

StoreRecovery NWSaveStateManagerImpl::recovery() const
{
    return m_files->recovery();
}

} // namespace vozevozeruvu
