#pragma once
#include "vozevozeruvu/savestate/SaveStateManager.h"
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

namespace vozevozeruvu {

class StoreFileLayer;

// The store on the device's local storage: one JSON file per store name, with the generation
// before the last save kept beside it. A save is written to a new file, synced to the device and
// read back before it replaces the store, so a full or failing disk leaves the stored file whole.
// A file that cannot be read as a store is moved aside (kept for inspection) and the generation
// before it is read instead; with none, the store starts empty.
class SOSaveStateManagerImpl : public SaveStateManager {
public:
    // The store of that name in the storage folder (see storageDirectory()).
    static std::shared_ptr<SOSaveStateManagerImpl> create(const QString& storeName);
    // The store of that name in the given folder, written through the given file layer (the
    // system's when none is given).
    static std::shared_ptr<SOSaveStateManagerImpl> create(const QString& storeName, const QString& directory,
                                                          std::shared_ptr<StoreFileLayer> files = {});

    // The folder stores are kept in: the application data folder, unless overridden (tests point
    // it at a temporary folder). An empty override restores the default.
    static QString storageDirectory();
    static void setStorageDirectory(const QString& directory);

    // A file name for the store that cannot leave its folder and keeps distinct names distinct.
    static QString fileNameFor(const QString& storeName);

    bool saveState(const StateSaveable& record, const QString& key) override;
    bool loadState(const QString& key, StateSaveable& record) override;
    bool clearState(const QString& key) override;
    StoreRecovery recovery() const override { return m_recovery; }

    // The stored form under the key, if any.
    std::optional<QVariantMap> storedForm(const QString& key);

    const QString& storeName() const { return m_storeName; }
    QString filePath() const { return m_path; }
    // The generation before the last save.
    QString previousFilePath() const;

private:
    // What the disk holds for the store now.
    struct Snapshot {
        QJsonObject contents;
        // The store file as it was read, when the contents came from it (rather than from the
        // previous generation or from nothing).
        std::optional<QByteArray> storeBytes;
        // False while a store file is there that could not be used: it must not be written over.
        bool writable = true;
        StoreRecovery recovery = StoreRecovery::None;
    };

    SOSaveStateManagerImpl(QString storeName, QString path, std::shared_ptr<StoreFileLayer> files);
    // Reads the store; a damaged file is moved aside and the previous generation read instead.
    Snapshot read();
    // The file's contents; the problem when it cannot be read or is not a store. The bytes are
    // what was read, nothing when the file could not be opened.
    std::optional<QJsonObject> readFile(const QString& path, std::optional<QByteArray>& bytes, QString& problem) const;
    bool write(const Snapshot& before, const QJsonObject& contents);
    // Writes the bytes to the file (created or emptied), syncs them to the device and reads
    // them back. The first step that failed, or an empty string.
    QString writeDurably(const QString& path, const QByteArray& bytes);
    void keepPrevious(const QByteArray& bytes);
    void syncFolder();
    bool moveAside(const QString& path, const QString& reason);

    QString m_storeName;
    QString m_path;
    std::shared_ptr<StoreFileLayer> m_files;
    StoreRecovery m_recovery = StoreRecovery::None;
};

} // namespace vozevozeruvu
