#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcStateStore, "vozevozeruvu.savestate")

namespace vozevozeruvu {

namespace {
QString& directoryOverride()
{
    static QString dir;
    return dir;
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

std::shared_ptr<SOSaveStateManagerImpl> SOSaveStateManagerImpl::create(const QString& storeName, const QString& directory)
{
    const QString path = QDir(directory).filePath(fileNameFor(storeName));
    return std::shared_ptr<SOSaveStateManagerImpl>(new SOSaveStateManagerImpl(storeName, path));
}

SOSaveStateManagerImpl::SOSaveStateManagerImpl(QString storeName, QString path)
    : m_storeName(std::move(storeName)), m_path(std::move(path))
{
    read(); // a damaged file is found (and moved aside) as soon as the store opens
}

bool SOSaveStateManagerImpl::moveAside(const QString& reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
    if (QFile::rename(m_path, target)) {
        qCWarning(lcStateStore).noquote() << "store file" << m_path << "is unreadable (" + reason + "); moved to" << target
                                          << "and the store starts empty";
        return true;
    }
    qCWarning(lcStateStore).noquote() << "store file" << m_path << "is unreadable (" + reason +
                                             ") and could not be moved aside; it is left as it is and not written";
    return false;
}

std::optional<QJsonObject> SOSaveStateManagerImpl::read()
{
    QFile file(m_path);
    if (!file.exists())
        return QJsonObject();
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStateStore).noquote() << "cannot open store file" << m_path << ":" << file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    QString problem;
    if (error.error != QJsonParseError::NoError)
        problem = error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset);
    else if (!doc.isObject())
        problem = QStringLiteral("not a JSON object");
    if (problem.isEmpty())
        return doc.object();
    if (moveAside(problem))
        return QJsonObject();
    return std::nullopt;
}

bool SOSaveStateManagerImpl::write(const QJsonObject& contents)
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcStateStore).noquote() << "cannot create the store folder" << info.absolutePath();
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStateStore).noquote() << "cannot write store file" << m_path << ":" << file.errorString();
        return false;
    }
    const QByteArray bytes = QJsonDocument(contents).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        qCWarning(lcStateStore).noquote() << "writing store file" << m_path << "failed:" << file.errorString();
        file.cancelWriting(); // the temporary file is dropped; the old file stays as it was
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcStateStore).noquote() << "saving store file" << m_path << "failed:" << file.errorString();
        return false;
    }
    return true;
}

bool SOSaveStateManagerImpl::saveState(const StateSaveable& record, const QString& key)
{
    std::optional<QJsonObject> contents = read();
    if (!contents)
        return false;
    contents->insert(key, QJsonObject::fromVariantMap(record.toExternalForm()));
    return write(*contents);
}

std::optional<QVariantMap> SOSaveStateManagerImpl::storedForm(const QString& key)
{
    const std::optional<QJsonObject> contents = read();
    if (!contents)
        return std::nullopt;
    const auto it = contents->constFind(key);
    if (it == contents->constEnd())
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
    std::optional<QJsonObject> contents = read();
    if (!contents)
        return false;
    if (!contents->contains(key))
        return true;
    contents->remove(key);
    return write(*contents);
}

} // namespace vozevozeruvu
