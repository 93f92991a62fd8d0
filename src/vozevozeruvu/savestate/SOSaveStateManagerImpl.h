#pragma once
#include "vozevozeruvu/savestate/SaveStateManager.h"
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vozevozeruvu {

class StoreFileLayer;

// What a stored form must be for its record to take it: the problem with it, or an empty text.
using FormCheck = std::function<QString(const QVariantMap& form)>;

// What a store's files may hold.
struct StoreRules {
    // The form under each of these keys must be a record that passes its check.
    std::map<QString, FormCheck> checks;
    // A file larger than this is damaged, and a save that would make one fails (0: no limit).
    qint64 maxFileBytes = 0;
};

// The store on the device's local storage: one JSON file per store name, with the generation
// before the last save kept beside it. A save is written to a new file, synced to the device and
// read back before it replaces the store, so a full or failing disk leaves the stored file whole.
// A file that cannot be read as a store, or whose records fail the store's rules, is damaged: it
// is moved aside (kept for inspection) and the generation before it is read instead; with none,
// the store starts empty. Only a store file that was read whole becomes the generation before.
// A file that cannot be opened at all is left as it is and never written.
class SOSaveStateManagerImpl : public SaveStateManager {
public:
    using Rules = StoreRules;

    // The store of that name in the storage folder (see storageDirectory()), written through the
    // file layer set with setFileLayer().
    static std::shared_ptr<SOSaveStateManagerImpl> create(const QString& storeName, Rules rules = {});
    // The store of that name in the given folder, written through the given file layer (the
    // system's when none is given).
    static std::shared_ptr<SOSaveStateManagerImpl> create(const QString& storeName, const QString& directory,
                                                          std::shared_ptr<StoreFileLayer> files = {}, Rules rules = {});

    // The folder stores are kept in: the application data folder, unless overridden (tests point
    // it at a temporary folder). An empty override restores the default.
    static QString storageDirectory();
    static void setStorageDirectory(const QString& directory);
    // The file layer of stores made in the storage folder: the system's, unless overridden (tests
    // put a failing disk under the game). Null restores the system's.
    static void setFileLayer(std::shared_ptr<StoreFileLayer> files);

    // A file name for the store that cannot leave its folder and keeps distinct names distinct.
    static QString fileNameFor(const QString& storeName);

    bool saveState(const StateSaveable& record, const QString& key) override;
    bool loadState(const QString& key, StateSaveable& record) override;
    bool clearState(const QString& key) override;
    StoreRecovery recovery() const override { return m_recovery; }
    StoreFault unreadable() const override { return m_unreadable; }
    StoreFault lastFault() const override { return m_lastFault; }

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
        // Why, when it is not writable.
        StoreFault fault = StoreFault::None;
        StoreRecovery recovery = StoreRecovery::None;
        // Why the store file could not be opened, when it could not.
        StoreFault unopenable = StoreFault::None;
    };
    // One file as it was found.
    struct FileRead {
        enum class Result { Whole, Damaged, Unopenable } result = Result::Unopenable;
        QJsonObject contents;
        QByteArray bytes;
        // Why it is damaged or could not be opened.
        QString problem;
        StoreFault fault = StoreFault::None;
    };

    SOSaveStateManagerImpl(QString storeName, QString path, std::shared_ptr<StoreFileLayer> files, Rules rules);
    // Reads the store; a damaged file is moved aside and the previous generation read instead.
    Snapshot read();
    FileRead readFile(const QString& path) const;
    // The first way the contents break the rules, or an empty text.
    QString ruleBroken(const QJsonObject& contents) const;
    bool write(const Snapshot& before, const QJsonObject& contents);
    // Writes the bytes to the file (created or emptied), syncs them to the device and reads
    // them back. The first step that failed, or an empty string; what kind of failure in `fault`.
    QString writeDurably(const QString& path, const QByteArray& bytes, StoreFault& fault);
    void keepPrevious(const QByteArray& bytes);
    void syncFolder();
    bool moveAside(const QString& path, const QString& reason);

    QString m_storeName;
    QString m_path;
    std::shared_ptr<StoreFileLayer> m_files;
    Rules m_rules;
    StoreRecovery m_recovery = StoreRecovery::None;
    StoreFault m_unreadable = StoreFault::None;
    StoreFault m_lastFault = StoreFault::None;
};

} // namespace vozevozeruvu
