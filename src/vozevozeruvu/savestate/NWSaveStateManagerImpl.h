#pragma once
#include "vozevozeruvu/savestate/SaveStateManager.h"
#include <QString>
#include <memory>

namespace vozevozeruvu {

class NWBridge;
class SOSaveStateManagerImpl;

// The store kept by the desktop host. On this desktop the host keeps it in the same file store
// as SOSaveStateManagerImpl; failures are reported on the bridge's log.
class NWSaveStateManagerImpl : public SaveStateManager {
public:
    NWSaveStateManagerImpl(const QString& storeName, NWBridge& bridge);
    ~NWSaveStateManagerImpl() override;

    bool saveState(const StateSaveable& record, const QString& key) override;
    bool loadState(const QString& key, StateSaveable& record) override;
    bool clearState(const QString& key) override;
    StoreRecovery recovery() const override;

private:
    NWBridge& m_bridge;
    std::shared_ptr<SOSaveStateManagerImpl> m_files;
};

} // namespace vozevozeruvu
