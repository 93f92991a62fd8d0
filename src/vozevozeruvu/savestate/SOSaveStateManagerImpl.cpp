/*
 * Keeps records as entries of one JSON object in a file. Each save or clear reads the file afresh,
 * changes one entry and replaces the whole file: the new bytes go to ".new", the old ones are
 * copied to ".previous", and a rename puts the new file in place. Reading falls back to
 * ".previous" when the store file is missing or unusable, and moves damaged files aside. A
 * Snapshot carries the contents from read() to write(), along with whether writing is allowed;
 * m_lastFault keeps the outcome of the last write or clear.
 */
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/savestate/StoreFileLayer.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcStateStore, "vozevozeruvu.savestate")

namespace vozevozeruvu {

namespace {
QString& directoryOverride()
{
    static QString dir;
    return dir;
}

std::shared_ptr<StoreFileLayer>& fileLayerOverride()
{
    static std::shared_ptr<StoreFileLayer> files;
    return files;
}

// The step that failed, with the system's reason.
QString systemError(const QString& step, int error)
{
    return step + QStringLiteral(": ") + qt_error_string(error);
}

// Sorts system errors into the few kinds a caller can tell apart. Those not listed, a missing path
// for example, count as Other.
StoreFault faultFor(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // a file-size limit stops a save as a full disk does
        return StoreFault::DiskFull;
    case EACCES:
    case EPERM: // an immutable or append-only file
    case EROFS:
        return StoreFault::NoPermission;
    case EISDIR:
        return StoreFault::NotAFile;
    default:
        return StoreFault::Other;
    }
}
} // namespace

QString SOSaveStateManagerImpl::storageDirectory()
{
    if (!directoryOverride().isEmpty())
        return directoryOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void SOSaveStateManagerImpl::setStorageDirectory(const QString& directory)
{
    // Read when a store is created, so stores already open keep their path. An empty directory
    // brings back the application data folder.
    directoryOverride() = directory;
}

void SOSaveStateManagerImpl::setFileLayer(std::shared_ptr<StoreFileLayer> files)
{
    fileLayerOverride() = std::move(files);
}

// Gives a plain ASCII name that cannot leave the store folder, as a slash becomes an underscore.
// "a_b" gives "a_b.json", while "a b" gives "a_b-" plus ten hex digits and ".json".
QString SOSaveStateManagerImpl::fileNameFor(const QString& storeName)
{
    QString safe;
    safe.reserve(storeName.size());
    for (QChar c : storeName) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'.' || c == u'-' || c == u'_';
        safe += plain ? c : QChar(u'_');
    }
    // Without this, a name could give a hidden file. A name of dots alone ends up empty here and
    // is left with just the dash and the digest.
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    if (safe.size() > 80)
        safe.truncate(80);
    // Names that had to change get a digest of the original, so "a b" and "a_b" stay apart.
    if (safe != storeName || safe.isEmpty()) {
        // The digest is taken from the whole name, before any shortening, so long names that share
        // their first 80 characters still get different files.
        const QByteArray digest = QCryptographicHash::hash(storeName.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
        safe += u'-' + QString::fromLatin1(digest);
    }
    return safe + QStringLiteral(".json");
}

std::shared_ptr<SOSaveStateManagerImpl> SOSaveStateManagerImpl::create(const QString& storeName, Rules rules)
{
    return create(storeName, storageDirectory(), fileLayerOverride(), std::move(rules));
}

std::shared_ptr<SOSaveStateManagerImpl> SOSaveStateManagerImpl::create(const QString& storeName, const QString& directory,
                                                                       std::shared_ptr<StoreFileLayer> files, Rules rules)
{
    const QString path = QDir(directory).filePath(fileNameFor(storeName));
    // Without a file layer of its own, the store uses the system's.
    return std::shared_ptr<SOSaveStateManagerImpl>(new SOSaveStateManagerImpl(
        storeName, path, files ? std::move(files) : StoreFileLayer::system(), std::move(rules)));
}

SOSaveStateManagerImpl::SOSaveStateManagerImpl(QString storeName, QString path, std::shared_ptr<StoreFileLayer> files,
                                               Rules rules)
    : m_storeName(std::move(storeName)), m_path(std::move(path)), m_files(std::move(files)), m_rules(std::move(rules))
{
    // A damaged file is found (and moved aside) as soon as the store opens; what that cost is
    // remembered for the player.
    const Snapshot opened = read();
    // Remembered now because a later read may not see it again: once a damaged store file has been
    // moved aside and there is no previous one, the next read finds a plain new store. The
    // contents read here are not kept.
    m_recovery = opened.recovery;
    m_unreadable = opened.unopenable;
    if (m_recovery == StoreRecovery::RestoredPrevious)
        qCWarning(lcStateStore).noquote() << "store" << m_storeName << "opens with the save before the last one, from"
                                          << previousFilePath();
    else if (m_recovery == StoreRecovery::StartedEmpty)
        qCWarning(lcStateStore).noquote() << "store" << m_storeName
                                          << "has no save that can be read; it starts empty";
}

QString SOSaveStateManagerImpl::previousFilePath() const
{
    return m_path + QStringLiteral(".previous");
}

// Renames the file to a name with the UTC time and never replaces an earlier one: a second damaged
// file in the same second gets "-1" at its end. When this fails for the store file, read() forbids
// writing so that the damaged file is not overwritten.
bool SOSaveStateManagerImpl::moveAside(const QString& path, const QString& reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
    if (QFile::rename(path, target)) {
        qCWarning(lcStateStore).noquote() << "store file" << path << "is damaged (" + reason + "); moved to" << target;
        return true;
    }
    qCWarning(lcStateStore).noquote() << "store file" << path << "is damaged (" + reason +
                                             ") and could not be moved aside; it is left as it is and not written";
    return false;
}

// Tells apart a file that could not be read from one that was read and found wrong. Only the
// second is marked Damaged, which lets read() move it aside; a passing failure such as a missing
// permission must not cost the player a good file.
SOSaveStateManagerImpl::FileRead SOSaveStateManagerImpl::readFile(const QString& path) const
{
    FileRead found;
    // Without blocking: a pipe in the store's place must not hold the game up.
    const int fd = m_files->open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        // Copied at once, since building the message may make calls that change errno.
        const int error = errno;
        found.problem = systemError(QStringLiteral("cannot open it"), error);
        found.fault = faultFor(error);
        return found;
    }
    const auto unopenable = [&](const QString& problem, StoreFault fault) {
        found.problem = problem;
        found.fault = fault;
        m_files->close(fd);
        return found;
    };
    const auto damaged = [&](const QString& problem) {
        found.result = FileRead::Result::Damaged;
        found.problem = problem;
        m_files->close(fd);
        return found;
    };
    struct stat info {};
    if (m_files->status(fd, &info) != 0) {
        const int error = errno;
        return unopenable(systemError(QStringLiteral("cannot look at it"), error), faultFor(error));
    }
    // Opening a directory for reading succeeds, so directories are caught here, as are pipes and
    // devices.
    if (!S_ISREG(info.st_mode))
        return unopenable(QStringLiteral("it is not a file"), StoreFault::NotAFile);
    // A file far larger than a store of these records grows to is not read at all: reading it
    // would cost seconds and gigabytes.
    const qint64 limit = m_rules.maxFileBytes;
    const auto tooLarge = [&](qint64 size) {
        return damaged(QStringLiteral("%1 bytes, more than the %2 a store of it holds").arg(size).arg(limit));
    };
    // A limit of zero or less turns the check off, and a file of exactly the limit passes. write()
    // uses the same comparison, so it does not save a file that would be refused here.
    if (limit > 0 && qint64(info.st_size) > limit)
        return tooLarge(qint64(info.st_size));
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = m_files->read(fd, chunk, qint64(sizeof chunk));
        // Saved before anything else runs; it has a meaning only when n is negative.
        const int error = errno;
        if (n < 0 && error == EINTR)
            continue;
        if (n < 0)
            return unopenable(systemError(QStringLiteral("reading it failed"), error), faultFor(error));
        if (n == 0)
            break;
        bytes.append(chunk, qsizetype(n));
        if (limit > 0 && bytes.size() > limit)
            return tooLarge(bytes.size()); // it grew while it was read
    }
    m_files->close(fd);
    found.bytes = std::move(bytes);

    // Damaged until proven otherwise: only a file that parses, holds an object and passes the
    // rules becomes Whole. An empty file does not parse, so it counts as damaged.
    found.result = FileRead::Result::Damaged;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(found.bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        found.problem = error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset);
    } else if (!doc.isObject()) {
        found.problem = QStringLiteral("not a JSON object");
    } else {
        found.contents = doc.object();
        found.problem = ruleBroken(found.contents);
        if (found.problem.isEmpty())
            found.result = FileRead::Result::Whole;
    }
    return found;
}

// Returns the first broken rule as text, or an empty string when there is none. Keys without a
// rule are not looked at, and a key that is absent breaks nothing. One bad entry makes readFile
// call the whole file damaged.
QString SOSaveStateManagerImpl::ruleBroken(const QJsonObject& contents) const
{
    for (const auto& [key, check] : m_rules.checks) {
        const auto it = contents.constFind(key);
        if (it == contents.constEnd())
            continue;
        if (!it->isObject())
            return QStringLiteral("its entry \"%1\" is not a record").arg(key);
        // A rule without a check asks only that the entry be an object.
        if (!check)
            continue;
        if (const QString problem = check(it->toObject().toVariantMap()); !problem.isEmpty())
            return QStringLiteral("its entry \"%1\": %2").arg(key, problem);
    }
    return QString();
}

// Tries the store file, then the previous one, then starts empty. It may rename damaged files on
// the way, so even a load can change the folder. With neither file there, the result is an empty,
// writable store and no recovery is reported.
SOSaveStateManagerImpl::Snapshot SOSaveStateManagerImpl::read()
{
    Snapshot snapshot;
    bool lost = false;
    if (QFileInfo::exists(m_path)) {
        FileRead found = readFile(m_path);
        if (found.result == FileRead::Result::Whole) {
            snapshot.contents = std::move(found.contents);
            // Set only for a whole store file, so write() never copies damaged bytes over the
            // previous save.
            snapshot.storeBytes = std::move(found.bytes);
            return snapshot;
        }
        // Separates a store that had a file and lost it from one that never had any.
        lost = true;
        if (found.result == FileRead::Result::Unopenable) {
            // Nothing says it is damaged: it stays untouched, and nothing is written over it.
            qCWarning(lcStateStore).noquote() << "cannot read store file" << m_path + ": " + found.problem +
                                                     "; it is left as it is and not written";
            // This holds even if the previous file turns out whole: its records can then be
            // loaded, but saving is refused while the store file stays unreadable.
            snapshot.writable = false;
            snapshot.fault = found.fault;
            snapshot.unopenable = found.fault;
        } else if (!moveAside(m_path, found.problem)) {
            snapshot.writable = false;
            snapshot.fault = StoreFault::Other;
        }
    }
    const QString previous = previousFilePath();
    if (QFileInfo::exists(previous)) {
        FileRead found = readFile(previous);
        if (found.result == FileRead::Result::Whole) {
            snapshot.contents = std::move(found.contents);
            // The store bytes stay unset, so the next save leaves this previous file alone and it
            // remains as a fallback.
            snapshot.recovery = StoreRecovery::RestoredPrevious;
            return snapshot;
        }
        lost = true;
        if (found.result == FileRead::Result::Unopenable)
            qCWarning(lcStateStore).noquote() << "cannot read store file" << previous + ": " + found.problem;
        else
            moveAside(previous, found.problem);
    }
    if (lost)
        snapshot.recovery = StoreRecovery::StartedEmpty;
    return snapshot;
}

// Returns an empty string on success, otherwise what went wrong, with its kind in fault. An
// existing file at the path is emptied first, so callers pass a ".new" name and rename it
// afterwards.
QString SOSaveStateManagerImpl::writeDurably(const QString& path, const QByteArray& bytes, StoreFault& fault)
{
    // Written straight to the system, unbuffered, so that no failure can hide in a buffer that is
    // flushed later, and synced before anything relies on it.
    const int fd = m_files->open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        fault = faultFor(error);
        return systemError(QStringLiteral("cannot create ") + path, error);
    }
    QString problem;
    const auto failed = [&](const QString& step, int error) {
        problem = systemError(step, error);
        fault = faultFor(error);
    };
    qint64 written = 0;
    while (problem.isEmpty() && written < bytes.size()) {
        // A write may take only part of the bytes: if 60 of 100 are taken, the next one starts at
        // byte 60 with 40 to go.
        const qint64 n = m_files->write(fd, bytes.constData() + written, bytes.size() - written);
        const int error = errno;
        if (n > 0) {
            written += n;
        } else if (n < 0 && error == EINTR) {
            continue;
        } else if (n < 0) {
            failed(QStringLiteral("writing failed after %1 of %2 bytes").arg(written).arg(bytes.size()), error);
        } else {
            // Zero bytes written sets no error, and trying again could loop forever, so it ends as
            // a failure.
            problem = QStringLiteral("writing stopped after %1 of %2 bytes").arg(written).arg(bytes.size());
            fault = StoreFault::Other;
        }
    }
    if (problem.isEmpty() && m_files->sync(fd) != 0)
        failed(QStringLiteral("syncing to the device failed"), errno);
    // Closes after a failure too, so the descriptor is not leaked, but the first problem found is
    // the one reported.
    if (m_files->close(fd) != 0 && problem.isEmpty())
        failed(QStringLiteral("closing failed"), errno);
    if (problem.isEmpty()) {
        QFile back(path);
        // A file that cannot be opened reads as empty here and so fails the comparison.
        const QByteArray found = back.open(QIODevice::ReadOnly) ? back.readAll() : QByteArray();
        if (found != bytes) {
            problem = QStringLiteral("read back, the file does not hold what was written (%1 bytes found, %2 written)")
                          .arg(found.size())
                          .arg(bytes.size());
            fault = StoreFault::Other;
        }
    }
    return problem;
}

// Replaces the previous save through a ".new" file of its own, so the older one stays whole until
// the rename. A failure is only logged: the save in progress goes on without it.
void SOSaveStateManagerImpl::keepPrevious(const QByteArray& bytes)
{
    const QString previous = previousFilePath();
    const QString fresh = previous + QStringLiteral(".new");
    StoreFault fault = StoreFault::None;
    QString problem = writeDurably(fresh, bytes, fault);
    if (problem.isEmpty() && m_files->rename(fresh, previous) != 0) {
        const int error = errno;
        problem = systemError(QStringLiteral("cannot rename it to ") + previous, error);
    }
    if (problem.isEmpty())
        return;
    m_files->remove(fresh);
    qCWarning(lcStateStore).noquote() << "keeping the save before this one in" << previous
                                      << "failed: " + problem + "; an older one stays there";
}

void SOSaveStateManagerImpl::syncFolder()
{
    // Makes the new name itself durable.
    const QString folder = QFileInfo(m_path).absolutePath();
    const int fd = m_files->open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // Syncing the file does not cover its directory entry, hence the folder's own sync. By now the
    // new store file is already in place, so a failure is a warning and the save still counts.
    if (fd < 0 || m_files->sync(fd) != 0) {
        const int error = errno;
        qCWarning(lcStateStore).noquote() << systemError(QStringLiteral("syncing the store folder ") + folder, error) +
                                                 QStringLiteral("; a crash now may bring back the save before");
    }
    if (fd >= 0)
        m_files->close(fd);
}

// Replaces the store file with the given contents, or leaves it as it was. Each way out sets
// m_lastFault, to None only on success.
bool SOSaveStateManagerImpl::write(const Snapshot& before, const QJsonObject& contents)
{
    if (!before.writable) {
        m_lastFault = before.fault; // why was logged as the file was read
        return false;
    }
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcStateStore).noquote() << "cannot create the store folder" << info.absolutePath();
        // If the path exists although mkpath failed, something other than a usable folder stands
        // there.
        m_lastFault = QFileInfo(info.absolutePath()).exists() ? StoreFault::NotAFile : StoreFault::Other;
        return false;
    }
    const QByteArray bytes = QJsonDocument(contents).toJson(QJsonDocument::Indented);
    if (m_rules.maxFileBytes > 0 && bytes.size() > m_rules.maxFileBytes) {
        // The next start would take it for damaged: it is not written.
        qCWarning(lcStateStore).noquote() << "saving store file" << m_path << "failed: it would hold" << bytes.size()
                                          << "bytes, more than the" << m_rules.maxFileBytes
                                          << "it may; the store file is left as it was";
        m_lastFault = StoreFault::TooLarge;
        return false;
    }
    // The new generation is whole on the device before it takes the store's name; until then the
    // store file is the one last saved.
    const QString fresh = m_path + QStringLiteral(".new");
    StoreFault fault = StoreFault::None;
    QString problem = writeDurably(fresh, bytes, fault);
    if (problem.isEmpty()) {
        // The old bytes are copied rather than the store file renamed, so the store's name is not
        // left empty between the two steps. It comes after the new file is complete, so a full
        // disk met there does not touch the previous save.
        if (before.storeBytes)
            keepPrevious(*before.storeBytes);
        if (m_files->rename(fresh, m_path) != 0) {
            const int error = errno;
            problem = systemError(QStringLiteral("cannot rename ") + fresh + QStringLiteral(" to it"), error);
            fault = faultFor(error);
        }
    }
    if (!problem.isEmpty()) {
        m_files->remove(fresh);
        qCWarning(lcStateStore).noquote() << "saving store file" << m_path
                                          << "failed: " + problem + "; the store file is left as it was";
        // A failed save must not be reported with no fault, so None becomes Other.
        m_lastFault = fault == StoreFault::None ? StoreFault::Other : fault;
        return false;
    }
    syncFolder();
    m_lastFault = StoreFault::None;
    return true;
}

bool SOSaveStateManagerImpl::saveState(const StateSaveable& record, const QString& key)
{
    // Reads the file again instead of relying on a copy in memory, so the other entries are
    // carried over as they are on disk now. An entry with the same key is replaced.
    const Snapshot before = read();
    QJsonObject contents = before.contents;
    contents.insert(key, QJsonObject::fromVariantMap(record.toExternalForm()));
    return write(before, contents);
}

// Gives nothing for a key that is absent as well as for an entry that is not an object, so
// loadState answers false to both.
std::optional<QVariantMap> SOSaveStateManagerImpl::storedForm(const QString& key)
{
    const Snapshot snapshot = read();
    const auto it = snapshot.contents.constFind(key);
    if (it == snapshot.contents.constEnd())
        return std::nullopt;
    if (!it->isObject()) {
        qCWarning(lcStateStore).noquote() << "entry" << key << "of store" << m_storeName << "is not a record; ignored";
        return std::nullopt;
    }
    return it->toObject().toVariantMap();
}

bool SOSaveStateManagerImpl::loadState(const QString& key, StateSaveable& record)
{
    // The record is left untouched when nothing is found.
    const std::optional<QVariantMap> form = storedForm(key);
    if (!form)
        return false;
    record.loadExternalForm(*form);
    return true;
}

bool SOSaveStateManagerImpl::clearState(const QString& key)
{
    const Snapshot before = read();
    if (!before.contents.contains(key)) {
        // Clearing an absent key succeeds without writing. If the store file could not be read,
        // though, the key may still be in it, so the answer is false with the reason it could not
        // be read.
        m_lastFault = before.writable ? StoreFault::None : before.fault;
        return before.writable;
    }
    QJsonObject contents = before.contents;
    contents.remove(key);
    return write(before, contents);
}

} // namespace vozevozeruvu
