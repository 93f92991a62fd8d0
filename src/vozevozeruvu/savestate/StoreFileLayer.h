#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>
#include <sys/stat.h>

namespace vozevozeruvu {

// The system calls the state store reads and writes through, one operation each, so that a test
// can put a full, failing, lying or forbidding disk under the store. Each answers as the call
// does: -1 (or a short count from read and write) with errno set.
class StoreFileLayer {
public:
    virtual ~StoreFileLayer() = default;

    virtual int open(const QString& path, int flags, int mode);
    virtual qint64 read(int fd, char* data, qint64 size);
    virtual qint64 write(int fd, const char* data, qint64 size);
    virtual int status(int fd, struct stat* info);
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const QString& from, const QString& to);
    virtual int remove(const QString& path);

    // The operating system's own.
    static std::shared_ptr<StoreFileLayer> system();
};

} // namespace vozevozeruvu
