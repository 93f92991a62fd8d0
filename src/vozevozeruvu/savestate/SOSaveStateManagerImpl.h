#pragma once
#include "vozevozeruvu/savestate/SaveStateManager.h"
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

namespace vozevozeruvu {

// The store on the device's local storage: one JSON file per store name, written atomically, so an
// interrupted write leaves the previous file whole. A file that cannot be read as a store is moved
// aside (kept for inspection) and the store starts empty.
class SOSaveStateManagerImpl : public SaveStateManager {
public:
    // The store of that name in the storage folder (see storageDirectory()).
    static std::shared_ptr<SOSaveStateManagerImpl> create(const QString& storeName);
    // The store of that name in the given folder.
    static std::shared_ptr<SOSaveStateManagerImpl> create(const QString& storeName, const QString& directory);

    // The folder stores are kept in: the application data folder, unless overridden (tests point
    // it at a temporary folder). An empty override restores the default.
    static QString storageDirectory();
    static void setStorageDirectory(const QString& directory);

    // A file name for the store that cannot leave its folder and keeps distinct names distinct.
    static QString fileNameFor(const QString& storeName);

    bool saveState(const StateSaveable& record, const QString& key) override;
    bool loadState(const QString& key, StateSaveable& record) override;
    bool clearState(const QString& key) override;

    // The stored form under the key, if any.
    std::optional<QVariantMap> storedForm(const QString& key);

    const QString& storeName() const { return m_storeName; }
    QString filePath() const { return m_path; }

private:
    SOSaveStateManagerImpl(QString storeName, QString path);
    // The file's contents; a damaged file is moved aside and reads as empty. Nothing when the file
    // is there but cannot be used (unreadable, or damaged and not movable): it must not be overwritten.
    std::optional<QJsonObject> read();
    bool write(const QJsonObject& contents);
    bool moveAside(const QString& reason);

    QString m_storeName;
    QString m_path;
};

} // namespace vozevozeruvu
