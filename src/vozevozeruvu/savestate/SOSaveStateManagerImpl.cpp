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

Q_LOGGING_CATEGORY(lcStateStore, "vozevozeruvu.savestate")

namespace vozevozeruvu {

namespace {
QString& directoryOverride()
{
    static QString dir;
    return dir;
}

// The step that failed, with the system's reason.
QString systemError(const QString& step, int error)
{
    return step + QStringLiteral(": ") + qt_error_string(error);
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
    directoryOverride() = directory;
}

QString SOSaveStateManagerImpl::fileNameFor(const QString& storeName)
{
    QString safe;
    safe.reserve(storeName.size());
    for (QChar c : storeName) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'.' || c == u'-' || c == u'_';
        safe += plain ? c : QChar(u'_');
    }
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    if (safe.size() > 80)
        safe.truncate(80);
    // Names that had to change get a digest of the original, so "a b" and "a_b" stay apart.
    if (safe != storeName || safe.isEmpty()) {
        const QByteArray digest = QCryptographicHash::hash(storeName.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
        safe += u'-' + QString::fromLatin1(digest);
    }
    return safe + QStringLiteral(".json");
}

std::shared_ptr<SOSaveStateManagerImpl> SOSaveStateManagerImpl::create(const QString& storeName)
{
    return create(storeName, storageDirectory());
}

std::shared_ptr<SOSaveStateManagerImpl> SOSaveStateManagerImpl::create(const QString& storeName, const QString& directory,
                                                                       std::shared_ptr<StoreFileLayer> files)
{
    const QString path = QDir(directory).filePath(fileNameFor(storeName));
    return std::shared_ptr<SOSaveStateManagerImpl>(
        new SOSaveStateManagerImpl(storeName, path, files ? std::move(files) : StoreFileLayer::system()));
}

SOSaveStateManagerImpl::SOSaveStateManagerImpl(QString storeName, QString path, std::shared_ptr<StoreFileLayer> files)
    : m_storeName(std::move(storeName)), m_path(std::move(path)), m_files(std::move(files))
{
    // A damaged file is found (and moved aside) as soon as the store opens; what that cost is
    // remembered for the player.
    m_recovery = read().recovery;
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

bool SOSaveStateManagerImpl::moveAside(const QString& path, const QString& reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
    if (QFile::rename(path, target)) {
        qCWarning(lcStateStore).noquote() << "store file" << path << "is unreadable (" + reason + "); moved to" << target;
        return true;
    }
    qCWarning(lcStateStore).noquote() << "store file" << path << "is unreadable (" + reason +
                                             ") and could not be moved aside; it is left as it is and not written";
    return false;
}

std::optional<QJsonObject> SOSaveStateManagerImpl::readFile(const QString& path, std::optional<QByteArray>& bytes,
                                                            QString& problem) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return std::nullopt;
    }
    bytes = file.readAll();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError)
        problem = error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset);
    else if (!doc.isObject())
        problem = QStringLiteral("not a JSON object");
    else
        return doc.object();
    return std::nullopt;
}

SOSaveStateManagerImpl::Snapshot SOSaveStateManagerImpl::read()
{
    Snapshot snapshot;
    bool lost = false;
    if (QFileInfo::exists(m_path)) {
        std::optional<QByteArray> bytes;
        QString problem;
        if (std::optional<QJsonObject> contents = readFile(m_path, bytes, problem)) {
            snapshot.contents = std::move(*contents);
            snapshot.storeBytes = bytes;
            return snapshot;
        }
        lost = true;
        if (!bytes) {
            // It could not be opened at all: nothing says it is damaged, so it stays untouched.
            qCWarning(lcStateStore).noquote() << "cannot open store file" << m_path + ": " + problem +
                                                     "; it is left as it is and not written";
            snapshot.writable = false;
        } else if (!moveAside(m_path, problem)) {
            snapshot.writable = false;
        }
    }
    const QString previous = previousFilePath();
    if (QFileInfo::exists(previous)) {
        std::optional<QByteArray> bytes;
        QString problem;
        if (std::optional<QJsonObject> contents = readFile(previous, bytes, problem)) {
            snapshot.contents = std::move(*contents);
            snapshot.recovery = StoreRecovery::RestoredPrevious;
            return snapshot;
        }
        lost = true;
        if (!bytes)
            qCWarning(lcStateStore).noquote() << "cannot open store file" << previous + ": " + problem;
        else
            moveAside(previous, problem);
    }
    if (lost)
        snapshot.recovery = StoreRecovery::StartedEmpty;
    return snapshot;
}

QString SOSaveStateManagerImpl::writeDurably(const QString& path, const QByteArray& bytes)
{
    // Written straight to the system, unbuffered, so that no failure can hide in a buffer that is
    // flushed later, and synced before anything relies on it.
    const int fd = m_files->open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        return systemError(QStringLiteral("cannot create ") + path, error);
    }
    QString problem;
    qint64 written = 0;
    while (problem.isEmpty() && written < bytes.size()) {
        const qint64 n = m_files->write(fd, bytes.constData() + written, bytes.size() - written);
        const int error = errno;
        if (n > 0)
            written += n;
        else if (n < 0 && error == EINTR)
            continue;
        else if (n < 0)
            problem = systemError(QStringLiteral("writing failed after %1 of %2 bytes").arg(written).arg(bytes.size()), error);
        else
            problem = QStringLiteral("writing stopped after %1 of %2 bytes").arg(written).arg(bytes.size());
    }
    if (problem.isEmpty() && m_files->sync(fd) != 0)
        problem = systemError(QStringLiteral("syncing to the device failed"), errno);
    if (m_files->close(fd) != 0 && problem.isEmpty())
        problem = systemError(QStringLiteral("closing failed"), errno);
    if (problem.isEmpty()) {
        QFile back(path);
        const QByteArray found = back.open(QIODevice::ReadOnly) ? back.readAll() : QByteArray();
        if (found != bytes)
            problem = QStringLiteral("read back, the file does not hold what was written (%1 bytes found, %2 written)")
                          .arg(found.size())
                          .arg(bytes.size());
    }
    return problem;
}

void SOSaveStateManagerImpl::keepPrevious(const QByteArray& bytes)
{
    const QString previous = previousFilePath();
    const QString fresh = previous + QStringLiteral(".new");
    QString problem = writeDurably(fresh, bytes);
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
    if (fd < 0 || m_files->sync(fd) != 0) {
        const int error = errno;
        qCWarning(lcStateStore).noquote() << systemError(QStringLiteral("syncing the store folder ") + folder, error) +
                                                 QStringLiteral("; a crash now may bring back the save before");
    }
    if (fd >= 0)
        m_files->close(fd);
}

bool SOSaveStateManagerImpl::write(const Snapshot& before, const QJsonObject& contents)
{
    if (!before.writable)
        return false; // why was logged as the file was read
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcStateStore).noquote() << "cannot create the store folder" << info.absolutePath();
        return false;
    }
    // The new generation is whole on the device before it takes the store's name; until then the
    // store file is the one last saved.
    const QByteArray bytes = QJsonDocument(contents).toJson(QJsonDocument::Indented);
    const QString fresh = m_path + QStringLiteral(".new");
    QString problem = writeDurably(fresh, bytes);
    if (problem.isEmpty()) {
        if (before.storeBytes)
            keepPrevious(*before.storeBytes);
        if (m_files->rename(fresh, m_path) != 0) {
            const int error = errno;
            problem = systemError(QStringLiteral("cannot rename ") + fresh + QStringLiteral(" to it"), error);
        }
    }
    if (!problem.isEmpty()) {
        m_files->remove(fresh);
        qCWarning(lcStateStore).noquote() << "saving store file" << m_path
                                          << "failed: " + problem + "; the store file is left as it was";
        return false;
    }
    syncFolder();
    return true;
}

bool SOSaveStateManagerImpl::saveState(const StateSaveable& record, const QString& key)
{
    const Snapshot before = read();
    QJsonObject contents = before.contents;
    contents.insert(key, QJsonObject::fromVariantMap(record.toExternalForm()));
    return write(before, contents);
}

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
    const std::optional<QVariantMap> form = storedForm(key);
    if (!form)
        return false;
    record.loadExternalForm(*form);
    return true;
}

bool SOSaveStateManagerImpl::clearState(const QString& key)
{
    const Snapshot before = read();
    if (!before.contents.contains(key))
        return before.writable;
    QJsonObject contents = before.contents;
    contents.remove(key);
    return write(before, contents);
}

} // namespace vozevozeruvu
