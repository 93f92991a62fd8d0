/*
 * Each method passes its arguments to one system call and hands the result back unchanged,
 * retrying nothing, so an interrupted call or a partial transfer is the caller's to handle.
 */
#include "vozevozeruvu/savestate/StoreFileLayer.h"
#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vozevozeruvu {

int StoreFileLayer::open(const QString& path, int flags, int mode)
{
    // The encoded name is a temporary that lasts until the call returns, so its pointer must not
    // be kept.
    return ::open(QFile::encodeName(path).constData(), flags, mode);
}

qint64 StoreFileLayer::read(int fd, char* data, qint64 size)
{
    return ::read(fd, data, size_t(size));
}

int StoreFileLayer::status(int fd, struct stat* info)
{
    return ::fstat(fd, info);
}

qint64 StoreFileLayer::write(int fd, const char* data, qint64 size)
{
    return ::write(fd, data, size_t(size));
}

int StoreFileLayer::sync(int fd)
{
    return ::fsync(fd);
}

int StoreFileLayer::close(int fd)
{
    return ::close(fd);
}

int StoreFileLayer::rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

int StoreFileLayer::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData());
}

std::shared_ptr<StoreFileLayer> StoreFileLayer::system()
{
    // Built once, on first use, and then shared by every caller.
    static const auto layer = std::make_shared<StoreFileLayer>();
    return layer;
}

} // namespace vozevozeruvu
