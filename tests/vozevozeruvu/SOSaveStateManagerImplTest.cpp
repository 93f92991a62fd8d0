/*
 * Drives a keyed save store against real files in temporary folders. Records go in under a key,
 * and a second store object created on the same folder usually reads them back, so the checks rest
 * on what reached the file. Later tests start from a fixture with two saves made, then damage its
 * files, block them or make the disk layer fail, and look at the result, the log and the bytes
 * left behind. Two orders matter throughout: faults are armed after the fixture has saved, and the
 * shared log is cleared before each capture.
 */
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/savestate/StoreFileLayer.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

using namespace vozevozeruvu;

namespace {
// A record whose external form is whatever the test puts in it.
class FormRecord : public StateSaveable {
public:
    QVariantMap form;
    // Counts calls of loadExternalForm, so a test can tell a record that was never touched from
    // one that was loaded with equal content.
    int loads = 0;
    QVariantMap toExternalForm() const override { return form; }
    void loadExternalForm(const QVariantMap& f) override
    {
        form = f;
        ++loads;
    }
};

const QString kStore = QStringLiteral("flumora1.3.000");

// Gives empty bytes both for a file that cannot be opened and for one that is empty. Tests that
// must tell the two apart ask QFile::exists as well.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion returns from this helper alone: on a failed open the calling test is marked failed
// but runs on. The file is flushed and closed when f goes out of scope, so a store created right
// after the call sees all the bytes.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Files in the folder other than the store's own.
QStringList asideFiles(const QString& dir, const QString& storeFile)
{
    QStringList names = QDir(dir).entryList(QDir::Files);
    names.removeAll(storeFile);
    return names;
}

// Builds the first n multiples of three in order, so a lost, repeated or swapped element shows in
// a comparison: numbers(150) runs from 0 to 447.
QVariantList numbers(int n)
{
    QVariantList l;
    for (int i = 0; i < n; ++i)
        l << i * 3;
    return l;
}
} // namespace

struct RoundTripCase {
    const char* what;
    QVariantMap form;
    // GoogleTest finds this by argument lookup and prints the case by its name instead of dumping
    // the raw bytes of the struct.
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }
};

class StoreRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(StoreRoundTrip, AFormComesBackAsItWasSaved)
{
    QTemporaryDir dir;
    const RoundTripCase& c = GetParam();
    {
        FormRecord record;
        record.form = c.form;
        ASSERT_TRUE(SOSaveStateManagerImpl::create(kStore, dir.path())->saveState(record, QStringLiteral("profiles")));
    }
    // A new store object of the same name, as after a restart.
    FormRecord loaded;
    ASSERT_TRUE(SOSaveStateManagerImpl::create(kStore, dir.path())->loadState(QStringLiteral("profiles"), loaded));
    // JSON has a single number type, so an int such as 4 may come back as another numeric type.
    // QVariant compares numbers by value, which keeps this equality usable for them. The file's
    // text is added to the message to show whether saving or loading went wrong.
    EXPECT_EQ(loaded.form, c.form) << c.what << "\nfile:\n"
                                   << readAll(dir.filePath(SOSaveStateManagerImpl::fileNameFor(kStore))).toStdString();
    EXPECT_EQ(loaded.form.keys(), c.form.keys()) << c.what;
}

// The forms sit at the edges of what JSON text has to carry: an empty key, quotes and backslashes
// inside keys, an empty list within a list, a number written with an exponent, and 4294967295,
// which does not fit a signed 32-bit int. A null QString equals an empty one, so "name" still
// matches after loading.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoreRoundTrip,
    ::testing::Values(
        RoundTripCase{"keys with spaces and non-ASCII letters",
                      QVariantMap{{QStringLiteral("Player 1"), QVariantMap{{QStringLiteral("levelIndex"), 4}}},
                                  {QStringLiteral("Zoë Ærø 名前 ü"), QVariantMap{{QStringLiteral("levelIndex"), 0}}},
                                  {QString(), QStringLiteral("empty key")},
                                  {QStringLiteral("quote\"and\\slash"), QStringLiteral("tab\there, \"quoted\"")}}},
        RoundTripCase{"nested lists in order at full length",
                      QVariantMap{{QStringLiteral("metrics"), numbers(150)},
                                  {QStringLiteral("grid"), QVariantList{QVariantList{1, 2, 3}, QVariantList{},
                                                                       QVariantList{QVariantList{4, 5}, QStringLiteral("x")}}},
                                  {QStringLiteral("records"),
                                   QVariantList{QVariantMap{{QStringLiteral("score"), 1200}, {QStringLiteral("trophy"), QStringLiteral("GoldTrophy")}},
                                                QVariantMap{{QStringLiteral("score"), 0}, {QStringLiteral("trophy"), QStringLiteral("NoTrophy")}}}}}},
        RoundTripCase{"booleans and numbers",
                      QVariantMap{{QStringLiteral("colorBlindMode"), true},
                                  {QStringLiteral("fullscreenMode"), false},
                                  {QStringLiteral("musicVolume"), 0.35},
                                  {QStringLiteral("tiny"), 1e-7},
                                  {QStringLiteral("negative"), -42},
                                  {QStringLiteral("uintMax"), 4294967295.0},
                                  {QStringLiteral("name"), QString()}}},
        RoundTripCase{"an absent field stays absent",
                      QVariantMap{{QStringLiteral("soundVolume"), 1}, {QStringLiteral("aspectCorrection"), true}}}));

// Covers two ways for a key to be missing: first there is no store file at all, then there is one
// that holds only "gameData". Both must return false without calling loadExternalForm, so defaults
// already set in a record, here 0.8, survive.
TEST(Store, LoadOfAKeyNeverWrittenIsFalseAndLeavesTheRecord)
{
    QTemporaryDir dir;
    auto store = SOSaveStateManagerImpl::create(kStore, dir.path());
    FormRecord record;
    record.form = {{QStringLiteral("musicVolume"), 0.8}};
    EXPECT_FALSE(store->loadState(QStringLiteral("gameConfig"), record));

    FormRecord other;
    other.form = {{QStringLiteral("x"), 1}};
    ASSERT_TRUE(store->saveState(other, QStringLiteral("gameData")));
    EXPECT_FALSE(store->loadState(QStringLiteral("gameConfig"), record));
    EXPECT_EQ(record.loads, 0);
    EXPECT_EQ(record.form, (QVariantMap{{QStringLiteral("musicVolume"), 0.8}}));
}

// After the three saves "gameConfig" holds 3 and "profiles" holds 2. Clearing "profiles" must
// leave the 3 in place, which shows that a save or a clear changes one entry and carries the
// others along.
TEST(Store, KeysAreIndependentClearRemovesOneAndOtherStoreNamesStartEmpty)
{
    QTemporaryDir dir;
    auto store = SOSaveStateManagerImpl::create(kStore, dir.path());
    FormRecord a, b;
    a.form = {{QStringLiteral("v"), 1}};
    b.form = {{QStringLiteral("v"), 2}};
    ASSERT_TRUE(store->saveState(a, QStringLiteral("gameConfig")));
    ASSERT_TRUE(store->saveState(b, QStringLiteral("profiles")));
    a.form = {{QStringLiteral("v"), 3}};
    ASSERT_TRUE(store->saveState(a, QStringLiteral("gameConfig"))); // overwrites its own key only

    EXPECT_TRUE(store->clearState(QStringLiteral("profiles")));
    FormRecord out;
    EXPECT_FALSE(store->loadState(QStringLiteral("profiles"), out));
    ASSERT_TRUE(store->loadState(QStringLiteral("gameConfig"), out));
    EXPECT_EQ(out.form.value(QStringLiteral("v")).toInt(), 3);

    // Another store name leads to another file in the same folder, so nothing saved under kStore
    // is visible here.
    EXPECT_FALSE(SOSaveStateManagerImpl::create(QStringLiteral("flumora1.2.000"), dir.path())
                     ->loadState(QStringLiteral("gameConfig"), out));
}

struct DamagedCase {
    const char* what;
    QByteArray bytes;
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }
};

class DamagedStore : public ::testing::TestWithParam<DamagedCase> {};

// The bytes are put in place before the store is created, so it meets them on opening. Reading as
// empty is not enough: the original name must be free again and exactly one other file must hold
// the same bytes.
TEST_P(DamagedStore, IsMovedAsideKeptWholeAndTheStoreReadsEmpty)
{
    QTemporaryDir dir;
    const QString fileName = SOSaveStateManagerImpl::fileNameFor(kStore);
    writeAll(dir.filePath(fileName), GetParam().bytes);

    auto store = SOSaveStateManagerImpl::create(kStore, dir.path());
    FormRecord record;
    EXPECT_FALSE(store->loadState(QStringLiteral("gameConfig"), record)) << GetParam().what;
    EXPECT_FALSE(QFile::exists(dir.filePath(fileName)));
    // The name is taken before the next save and used again at the end, which shows that saving
    // and reopening leave the set-aside file as it was.
    const QStringList aside = asideFiles(dir.path(), fileName);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(dir.filePath(aside.first())), GetParam().bytes);

    // The store works on; the damaged file is not overwritten.
    record.form = {{QStringLiteral("ok"), true}};
    ASSERT_TRUE(store->saveState(record, QStringLiteral("gameConfig")));
    FormRecord back;
    ASSERT_TRUE(SOSaveStateManagerImpl::create(kStore, dir.path())->loadState(QStringLiteral("gameConfig"), back));
    EXPECT_EQ(back.form, record.form);
    EXPECT_EQ(readAll(dir.filePath(aside.first())), GetParam().bytes);
}

// The cases fail at different depths: text that does not parse, a record that breaks off, valid
// JSON whose top level is a list, and a file of no bytes. The last counts as damaged because it
// exists, unlike a file that is absent.
INSTANTIATE_TEST_SUITE_P(Files, DamagedStore,
                         ::testing::Values(DamagedCase{"garbage", QByteArray("not json at all \x01\x02")},
                                           DamagedCase{"cut short", QByteArray("{\"gameConfig\": {\"musicVolume\": 0.")},
                                           DamagedCase{"a list, not a record", QByteArray("[1, 2, 3]")},
                                           DamagedCase{"empty", QByteArray()}));

// The file as a whole is a valid record, so one bad entry costs only itself: "gameConfig" is
// refused without touching the record, while "profiles" beside it still loads.
TEST(Store, AnEntryThatIsNotARecordLoadsAsNothing)
{
    QTemporaryDir dir;
    writeAll(dir.filePath(SOSaveStateManagerImpl::fileNameFor(kStore)), R"({"gameConfig": 5, "profiles": {"a": 1}})");
    auto store = SOSaveStateManagerImpl::create(kStore, dir.path());
    FormRecord record;
    EXPECT_FALSE(store->loadState(QStringLiteral("gameConfig"), record));
    EXPECT_EQ(record.loads, 0);
    EXPECT_TRUE(store->loadState(QStringLiteral("profiles"), record));
}

// Two saves made: the store holds generation B, the file beside it generation A.
struct TwoGenerations {
    // Deletes the folder and its files when the fixture is destroyed, so the paths are of use only
    // while the fixture lives.
    QTemporaryDir dir;
    QString path, previousPath;
    FormRecord a, b;
    // Copies of both files taken once the two saves are done. Tests compare against them byte for
    // byte after a fault.
    QByteArray storeBytes, previousBytes;

    // The layer passed in serves both setup saves too, so a failing disk must not be armed yet at
    // this point. With the default empty pointer no test disk takes part.
    explicit TwoGenerations(std::shared_ptr<StoreFileLayer> files = {})
    {
        auto store = SOSaveStateManagerImpl::create(kStore, dir.path(), files);
        path = store->filePath();
        previousPath = store->previousFilePath();
        a.form = {{QStringLiteral("levelIndex"), 12}};
        b.form = {{QStringLiteral("levelIndex"), 13}};
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. The first save creates the store with level 12; the second moves that
        // file's content to the previous one and leaves 13 in the store.
        EXPECT_TRUE(store->saveState(a, QStringLiteral("profiles")));
        EXPECT_TRUE(store->saveState(b, QStringLiteral("profiles")));
        storeBytes = readAll(path);
        previousBytes = readAll(previousPath);
    }
    // Files beside the store and the generation before it: set-aside or temporary ones.
    QStringList strayFiles() const
    {
        // Takes both known names out of the folder listing, so an empty result means that no
        // temporary or set-aside file is there.
        QStringList names = asideFiles(dir.path(), QFileInfo(path).fileName());
        names.removeAll(QFileInfo(previousPath).fileName());
        return names;
    }
};

// The pair of files moves on as follows: after the first save the store has 1 and nothing is
// beside it; after the second the store has 2 and the file beside it 1; after the clear the store
// has no "profiles" and the file beside it has 2.
TEST(Store, EachSaveKeepsTheOneBeforeItBesideTheStore)
{
    QTemporaryDir dir;
    auto store = SOSaveStateManagerImpl::create(kStore, dir.path());
    FormRecord record;
    record.form = {{QStringLiteral("levelIndex"), 1}};
    ASSERT_TRUE(store->saveState(record, QStringLiteral("profiles")));
    EXPECT_FALSE(QFile::exists(store->previousFilePath())) << "nothing was saved before the first save";
    const QByteArray first = readAll(store->filePath());

    record.form = {{QStringLiteral("levelIndex"), 2}};
    ASSERT_TRUE(store->saveState(record, QStringLiteral("profiles")));
    EXPECT_EQ(readAll(store->previousFilePath()), first);
    const QByteArray second = readAll(store->filePath());
    ASSERT_TRUE(store->clearState(QStringLiteral("profiles")));
    EXPECT_EQ(readAll(store->previousFilePath()), second) << "clearing a key is a save too";
    // With the store's own name removed, the list must be exactly the previous file, so a leftover
    // under another name fails here.
    EXPECT_EQ(asideFiles(dir.path(), QFileInfo(store->filePath()).fileName()),
              QStringList{QFileInfo(store->previousFilePath()).fileName()})
        << "no temporary file is left";
    EXPECT_EQ(store->recovery(), StoreRecovery::None);
}

TEST(Store, AStoreLeftByAnEarlierVersionOfTheGameLoadsAndSavesOn)
{
    // The file as earlier versions wrote it: same name, same indented JSON, nothing beside it.
    QTemporaryDir dir;
    // The name is spelled out instead of asked from fileNameFor, so a change of the naming scheme,
    // which would orphan existing saves, fails this test.
    const QString path = dir.filePath(QStringLiteral("flumora1.3.000.json"));
    // 0.25 has an exact binary form, so the loaded value can be compared for equality without a
    // tolerance.
    const QByteArray earlier = "{\n    \"gameConfig\": {\n        \"isMuted\": true,\n        \"musicVolume\": 0.25\n    }\n}\n";
    writeAll(path, earlier);
    auto store = SOSaveStateManagerImpl::create(kStore, dir.path());
    FormRecord config;
    ASSERT_TRUE(store->loadState(QStringLiteral("gameConfig"), config));
    EXPECT_EQ(config.form.value(QStringLiteral("musicVolume")).toDouble(), 0.25);
    FormRecord profiles;
    profiles.form = {{QStringLiteral("activeProfile"), QStringLiteral("Player 1")}};
    ASSERT_TRUE(store->saveState(profiles, QStringLiteral("profiles")));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("flumora1.3.000.json.previous"))), earlier) << "kept whole beside it";
    const QJsonObject saved = QJsonDocument::fromJson(readAll(path)).object();
    // QJsonObject returns its keys sorted, hence the fixed order. Finding "gameConfig" here shows
    // that saving "profiles" kept the entry that was read from the older file.
    EXPECT_EQ(saved.keys(), (QStringList{QStringLiteral("gameConfig"), QStringLiteral("profiles")}));
}

// The disk faults a save can meet, each failing the file it names.
enum class Fault { Full, Lies, SyncFails, CreateFails, RenameFails, ReadForbidden };

// Passes calls through to the real file layer except where the armed fault and the file's name
// both match. Writes and syncs receive only a descriptor, so open notes which path each one
// belongs to.
class FailingDisk : public StoreFileLayer {
public:
    Fault fault = Fault::Full;
    // Matching by ending keeps the files apart: ".json.new" hits the new store file but not one
    // ending in ".previous.new", and ".json" hits the store but not ".json.previous".
    QString victim;  // the file (by its name's ending) that the fault hits; none while empty
    // Counts down over successive writes to the victim and is looked at for Fault::Full only. With
    // 100, a write of 3000 bytes stores 100 and reports that, and the next one fails.
    qint64 room = 0; // bytes that still fit, for a full disk

    int open(const QString& path, int flags, int mode) override
    {
        // The access mode is a field of values, not a set of bits, and O_RDONLY is zero on Linux,
        // so it has to be masked out and compared. This lets CreateFails hit opens for writing and
        // ReadForbidden hit opens for reading.
        const bool reading = (flags & O_ACCMODE) == O_RDONLY;
        if ((fault == Fault::CreateFails && !reading) || (fault == Fault::ReadForbidden && reading)) {
            if (hits(path)) {
                // The store derives its fault from errno: the cases expect ENOSPC to be told as
                // DiskFull and EACCES as NoPermission.
                errno = fault == Fault::CreateFails ? ENOSPC : EACCES;
                return -1;
            }
        }
        const int fd = StoreFileLayer::open(path, flags, mode);
        // The system reuses descriptor numbers after a close. Setting the entry on each open that
        // gets this far replaces the older path, so a fault is not applied to the wrong file.
        m_paths[fd] = path;
        return fd;
    }
    qint64 write(int fd, const char* data, qint64 size) override
    {
        // A descriptor without an entry yields an empty path, which matches no victim, and its
        // write goes through.
        if (!hits(m_paths[fd]))
            return StoreFileLayer::write(fd, data, size);
        if (fault == Fault::Lies)
            return size; // taken, never stored: what a buffered write on a full disk looked like
        if (fault != Fault::Full)
            return StoreFileLayer::write(fd, data, size);
        if (room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        // A short write is a success with a smaller count, as on a real disk that runs full. The
        // caller has to try the rest to learn of the error.
        const qint64 n = StoreFileLayer::write(fd, data, std::min(room, size));
        room -= n;
        return n;
    }
    int sync(int fd) override
    {
        // The data has been written by now, so this checks that a save is not reported as done
        // when the device did not confirm it.
        if (fault == Fault::SyncFails && hits(m_paths[fd])) {
            errno = EIO;
            return -1;
        }
        return StoreFileLayer::sync(fd);
    }
    int rename(const QString& from, const QString& to) override
    {
        // Looks at the source name, so the victim is the finished temporary file on its way to its
        // final name. Renames of other files still work.
        if (fault == Fault::RenameFails && hits(from)) {
            errno = EIO;
            return -1;
        }
        return StoreFileLayer::rename(from, to);
    }

private:
    // The empty check is needed because each string ends with the empty string. Without it the
    // default state, a full disk with no room, would fail the fixture's own two saves.
    bool hits(const QString& path) const { return !victim.isEmpty() && path.endsWith(victim); }
    std::map<int, QString> m_paths;
};

// Warnings of the store, as the log shows them.
class StoreLog {
public:
    // Replaces the message handler of the whole process for as long as the object lives. The
    // destructor puts the earlier one back, so objects of this class must end in the reverse order
    // of their creation.
    StoreLog() { m_previous = qInstallMessageHandler(&StoreLog::capture); }
    ~StoreLog() { qInstallMessageHandler(m_previous); }
    static QString text() { return lines().join(u'\n'); }
    // Static because the handler is a plain function with no object to write to. The lines
    // therefore outlive the StoreLog, which lets tests read them after its block, but they also
    // pile up until someone clears them.
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }

private:
    static void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // Compares the text of the category, not its address. Messages of other categories are
        // dropped while the handler is installed, and those of this one are kept whatever their
        // level.
        if (QByteArray(context.category) == "vozevozeruvu.savestate")
            lines() << message;
    }
    QtMessageHandler m_previous;
};

struct FaultCase {
    const char* what;
    Fault fault;
    const char* victim;
    qint64 room;
    bool saved;
    const char* logged;
    StoreFault told; // what the store says went wrong
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }
};

class DiskFault : public ::testing::TestWithParam<FaultCase> {};

// Saves level 14 on a disk with the fault armed, then reopens the folder through the normal file
// layer. Either the new save is there, or the store file still has the bytes of level 13; a mix or
// a half-written file fails.
TEST_P(DiskFault, LeavesTheStoreWholeAndSaysSo)
{
    const FaultCase& c = GetParam();
    auto disk = std::make_shared<FailingDisk>();
    TwoGenerations before(disk);
    ASSERT_FALSE(before.previousBytes.isEmpty());

    // Armed only now, since the fixture needed a working disk for its two saves.
    disk->fault = c.fault;
    disk->victim = QString::fromLatin1(c.victim);
    disk->room = c.room;
    StoreLog::lines().clear();
    bool ok = false;
    StoreFault told = StoreFault::Other;
    {
        StoreLog log;
        FormRecord next;
        // The padding makes the file much larger than the 100 bytes of room in the first case, so
        // that fault strikes after part of the file is written.
        next.form = {{QStringLiteral("levelIndex"), 14}, {QStringLiteral("padding"), QString(3000, u'x')}};
        // Opened with the fault already active, because a forbidden read is met when the store is
        // created and not only when it saves.
        auto store = SOSaveStateManagerImpl::create(kStore, before.dir.path(), disk);
        ok = store->saveState(next, QStringLiteral("profiles"));
        told = store->lastFault();
    }
    disk->victim.clear();

    EXPECT_EQ(ok, c.saved);
    EXPECT_EQ(told, c.told);
    EXPECT_TRUE(StoreLog::text().contains(QString::fromLatin1(c.logged))) << StoreLog::text().toStdString();
    EXPECT_TRUE(before.strayFiles().isEmpty()) << before.strayFiles().join(u' ').toStdString();
    FormRecord back;
    auto reopened = SOSaveStateManagerImpl::create(kStore, before.dir.path());
    ASSERT_TRUE(reopened->loadState(QStringLiteral("profiles"), back));
    EXPECT_EQ(reopened->recovery(), StoreRecovery::None);
    // The saved case fails only while copying the old store aside. The store then goes from 13 to
    // 14 while the file beside it stays at 12: one generation is skipped, but both files are
    // whole.
    if (c.saved) {
        EXPECT_EQ(back.form.value(QStringLiteral("levelIndex")).toInt(), 14);
        EXPECT_EQ(readAll(before.previousPath), before.previousBytes) << "the older generation stays";
    } else {
        EXPECT_EQ(readAll(before.path), before.storeBytes) << "the store file is the last save, byte for byte";
        EXPECT_EQ(back.form, before.b.form);
        const QByteArray previous = readAll(before.previousPath);
        // A failed save may already have brought the file beside the store up to date before it
        // failed on the store itself. So level 12 and level 13 are both accepted there, but
        // nothing partial.
        EXPECT_TRUE(previous == before.previousBytes || previous == before.storeBytes) << "the file beside it is whole";
    }
}

// The victim decides which step of a save is hit. Failing on the new store file fails the save,
// while failing on the new previous file is only logged, since the player's latest state still
// gets stored. The room column has no effect outside the full-disk cases.
INSTANTIATE_TEST_SUITE_P(
    Saves, DiskFault,
    ::testing::Values(
        FaultCase{"the disk fills up part-way through", Fault::Full, ".json.new", 100, false, "No space left on device",
                  StoreFault::DiskFull},
        FaultCase{"the disk is full from the first byte", Fault::Full, ".json.new", 0, false, "No space left on device",
                  StoreFault::DiskFull},
        FaultCase{"a write is taken and never stored", Fault::Lies, ".json.new", 0, false, "does not hold what was written",
                  StoreFault::Other},
        FaultCase{"syncing to the device fails", Fault::SyncFails, ".json.new", 0, false, "syncing to the device failed",
                  StoreFault::Other},
        FaultCase{"the new file cannot be made", Fault::CreateFails, ".json.new", 0, false, "cannot create",
                  StoreFault::DiskFull},
        FaultCase{"the new file cannot take the store's name", Fault::RenameFails, ".json.new", 0, false, "cannot rename",
                  StoreFault::Other},
        FaultCase{"the store may not be read: nothing is written over it", Fault::ReadForbidden, ".json", 0, false,
                  "cannot read store file", StoreFault::NoPermission},
        FaultCase{"only the new store fits: the save before stays older", Fault::Full, ".previous.new", 10, true,
                  "keeping the save before this one", StoreFault::None}));

TEST(Store, AWriteBeyondWhatTheFileSystemTakesLeavesTheOldFileWhole)
{
    // A real write failure from the kernel: the file size limit makes every write past it fail,
    // as a full disk does. Small saves once failed in a buffer that was never checked.
    for (const int padding : {3000, 20000}) {
        SCOPED_TRACE(padding);
        TwoGenerations before;
        FormRecord big;
        big.form = {{QStringLiteral("levelIndex"), 14}, {QStringLiteral("padding"), QString(padding, u'x')}};
        auto store = SOSaveStateManagerImpl::create(kStore, before.dir.path());
        StoreLog::lines().clear();
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write return an error that the store can handle.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered. The hard one keeps its value, so the process may raise
        // the soft limit again without special rights. Both paddings, 3000 and 20000, make a file
        // larger than these 2048 bytes.
        limit.rlim_cur = 2048;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        bool ok = true;
        {
            StoreLog log;
            ok = store->saveState(big, QStringLiteral("profiles"));
        }
        // The limit holds for the whole process, so it is lifted before the checks and before
        // anything else writes a file.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(ok);
        EXPECT_TRUE(StoreLog::text().contains(QStringLiteral("saving store file"))) << StoreLog::text().toStdString();
        EXPECT_EQ(readAll(before.path), before.storeBytes);
        EXPECT_EQ(readAll(before.previousPath), before.previousBytes);
        EXPECT_TRUE(before.strayFiles().isEmpty()) << "temporary file left behind";
        FormRecord back;
        // Asks the same object whose save failed: it must still answer with level 13 and not with
        // the form it could not write.
        ASSERT_TRUE(store->loadState(QStringLiteral("profiles"), back));
        EXPECT_EQ(back.form, before.b.form);
    }
}

// The state a test leaves a file in. Good means untouched, so the helper below has no branch for
// it.
enum class Kept { Good, Damaged, Empty, Absent };

struct RecoveryCase {
    const char* what;
    Kept store, previous;
    StoreRecovery recovery;
    std::optional<int> loadedIndex; // the generation read: 13 the last save, 12 the one before
    // How many files must have been set aside. A file that is absent adds nothing, even when its
    // absence leads to a recovery.
    int setAside;
    friend void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.what; }
};

class Recovery : public ::testing::TestWithParam<RecoveryCase> {};

// Puts the two files into the given states, opens the store, then saves a different key and opens
// it again. This covers the recovery itself and also that the first save after it makes the store
// whole again.
TEST_P(Recovery, ADamagedStoreOpensWithTheSaveBeforeIt)
{
    const RecoveryCase& c = GetParam();
    TwoGenerations disk;
    const auto leave = [](const QString& path, Kept kept) {
        if (kept == Kept::Damaged)
            writeAll(path, "{\"profiles\": {\"levelIn");
        else if (kept == Kept::Empty)
            writeAll(path, QByteArray());
        else if (kept == Kept::Absent)
            QFile::remove(path);
    };
    leave(disk.path, c.store);
    leave(disk.previousPath, c.previous);
    const QByteArray previousBefore = readAll(disk.previousPath);

    StoreLog::lines().clear();
    std::shared_ptr<SOSaveStateManagerImpl> store;
    {
        StoreLog log;
        // Recovery takes place while the store is being created, so the log needs to cover this
        // call alone. The pointer is declared outside the block because the later steps use the
        // same object.
        store = SOSaveStateManagerImpl::create(kStore, disk.dir.path());
    }
    EXPECT_EQ(store->recovery(), c.recovery);
    const QString logged = StoreLog::text();
    if (c.recovery == StoreRecovery::RestoredPrevious) {
        EXPECT_TRUE(logged.contains(QStringLiteral("opens with the save before the last one"))) << logged.toStdString();
    } else if (c.recovery == StoreRecovery::StartedEmpty) {
        EXPECT_TRUE(logged.contains(QStringLiteral("starts empty"))) << logged.toStdString();
    }
    EXPECT_EQ(disk.strayFiles().size(), c.setAside) << "damaged files are set aside, kept whole";

    FormRecord loaded;
    EXPECT_EQ(store->loadState(QStringLiteral("profiles"), loaded), c.loadedIndex.has_value());
    if (c.loadedIndex) {
        EXPECT_EQ(loaded.form.value(QStringLiteral("levelIndex")).toInt(), *c.loadedIndex);
    }

    // Play goes on from what was read: the next save builds on it and leaves the save before alone.
    FormRecord config;
    config.form = {{QStringLiteral("isMuted"), true}};
    ASSERT_TRUE(store->saveState(config, QStringLiteral("gameConfig")));
    auto reopened = SOSaveStateManagerImpl::create(kStore, disk.dir.path());
    // The save has written a whole store file, so the second opening has nothing to recover, even
    // where both files were damaged.
    EXPECT_EQ(reopened->recovery(), StoreRecovery::None);
    FormRecord again;
    EXPECT_EQ(reopened->loadState(QStringLiteral("profiles"), again), c.loadedIndex.has_value());
    // Where nothing could be read, both records still hold their empty form, so the comparison
    // works for those cases too.
    EXPECT_EQ(again.form, loaded.form);
    EXPECT_TRUE(reopened->loadState(QStringLiteral("gameConfig"), config));
    // After a recovery the previous file is the only good copy from before, so the next save must
    // not replace it with the damaged or missing store. With both files whole the save does move
    // level 13 there, which is why that case is left out.
    if (c.store != Kept::Good && c.previous == Kept::Good) {
        EXPECT_EQ(readAll(disk.previousPath), previousBefore);
    }
}

// A missing store with a good file beside it counts as a recovery, whereas both missing is a
// normal first start and reports None. StartedEmpty is kept for the cases where a file was there
// and could not be used.
INSTANTIATE_TEST_SUITE_P(
    Opening, Recovery,
    ::testing::Values(
        RecoveryCase{"both whole", Kept::Good, Kept::Good, StoreRecovery::None, 13, 0},
        RecoveryCase{"the store cut short", Kept::Damaged, Kept::Good, StoreRecovery::RestoredPrevious, 12, 1},
        RecoveryCase{"the store empty, as a full disk once left it", Kept::Empty, Kept::Good,
                     StoreRecovery::RestoredPrevious, 12, 1},
        RecoveryCase{"the store gone, the save before it there", Kept::Absent, Kept::Good,
                     StoreRecovery::RestoredPrevious, 12, 0},
        RecoveryCase{"the store damaged with nothing before it", Kept::Damaged, Kept::Absent,
                     StoreRecovery::StartedEmpty, std::nullopt, 1},
        RecoveryCase{"both damaged", Kept::Damaged, Kept::Damaged, StoreRecovery::StartedEmpty, std::nullopt, 2},
        RecoveryCase{"a first launch: nothing at all", Kept::Absent, Kept::Absent, StoreRecovery::None, std::nullopt, 0}));

// A store that cannot be read may still be whole, so it is treated differently from a damaged one:
// it stays under its name, level 12 is read from the file beside it, and saves are refused so that
// its unknown content is not replaced.
TEST(Store, AStoreThatCannotBeOpenedIsLeftAloneAndTheSaveBeforeItIsRead)
{
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder in the file's place" : "a file without read permission");
        if (!folder && geteuid() == 0)
            continue; // file permissions do not stop root; the folder stands in for it there
        TwoGenerations disk;
        if (folder) {
            ASSERT_TRUE(QFile::remove(disk.path));
            ASSERT_TRUE(QDir().mkdir(disk.path));
        } else {
            // An empty set of permissions takes away reading and writing for everyone, the owner
            // included.
            ASSERT_TRUE(QFile::setPermissions(disk.path, QFileDevice::Permissions()));
        }
        auto store = SOSaveStateManagerImpl::create(kStore, disk.dir.path());
        EXPECT_EQ(store->recovery(), StoreRecovery::RestoredPrevious);
        EXPECT_EQ(store->unreadable(), folder ? StoreFault::NotAFile : StoreFault::NoPermission) << "not damaged";
        FormRecord loaded;
        ASSERT_TRUE(store->loadState(QStringLiteral("profiles"), loaded));
        EXPECT_EQ(loaded.form, disk.a.form);
        EXPECT_FALSE(store->saveState(loaded, QStringLiteral("gameConfig"))) << "nothing is written over it";
        // The refused save reports the reason found on opening, so a caller can tell the player
        // what stands in the way.
        EXPECT_EQ(store->lastFault(), store->unreadable());
        EXPECT_TRUE(disk.strayFiles().isEmpty());
        if (folder) {
            EXPECT_TRUE(QFileInfo(disk.path).isDir());
        } else {
            // The test needs the read permission back before it can compare the bytes.
            QFile::setPermissions(disk.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(readAll(disk.path), disk.storeBytes);
        }
    }
}

// Rules for the tests: "profiles" must hold "ok": true; files up to 600 bytes.
StoreRules strictRules()
{
    StoreRules rules;
    // A check returns an empty string to accept a form and a reason to refuse it. A missing "ok"
    // is refused as well, since an invalid QVariant does not equal true.
    rules.checks[QStringLiteral("profiles")] = [](const QVariantMap& form) {
        return form.value(QStringLiteral("ok")) == QVariant(true) ? QString() : QStringLiteral("not ok");
    };
    rules.maxFileBytes = 600;
    return rules;
}

// A file whose records break the store's rules is damaged like one cut short: it is set aside
// whole, the generation before it is read, and only a file that passed the rules is kept as the
// generation before the next save.
TEST(Store, AFileThatBreaksTheRulesIsDamagedLikeOneCutShort)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool damaged;
    };
    // The oversized case has a valid "profiles", so its length alone makes it damaged. The last
    // two cases mark the limits of a check: it looks at its own key, and only when that key is
    // present.
    const Case cases[] = {
        {"a form that fails its check", R"({"profiles": {"ok": false}})", true},
        {"a checked entry that is not a record", R"({"profiles": 5})", true},
        {"larger than the store takes", "{\"profiles\": {\"ok\": true}, \"pad\": \"" + QByteArray(600, 'x') + "\"}", true},
        {"an entry without a check may hold anything", R"({"profiles": {"ok": true}, "gameData": 5})", false},
        {"a checked entry may be absent", R"({"gameConfig": {"v": 1}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(SOSaveStateManagerImpl::fileNameFor(kStore));
        const QByteArray before = R"({"profiles": {"ok": true, "n": 1}})";
        // Both files are written by hand, so the store meets a previous generation it did not save
        // itself.
        writeAll(path + QStringLiteral(".previous"), before);
        writeAll(path, c.bytes);

        auto store = SOSaveStateManagerImpl::create(kStore, dir.path(), nullptr, strictRules());
        EXPECT_EQ(store->recovery(), c.damaged ? StoreRecovery::RestoredPrevious : StoreRecovery::None);
        EXPECT_EQ(store->unreadable(), StoreFault::None);
        const QStringList aside = asideFiles(dir.path(), QFileInfo(path).fileName());
        // The listing leaves out only the store's own name, so the previous file accounts for one
        // entry and a set-aside file for the second.
        EXPECT_EQ(aside.size(), c.damaged ? 2 : 1) << aside.join(u' ').toStdString();
        FormRecord other;
        other.form = {{QStringLiteral("v"), 2}};
        ASSERT_TRUE(store->saveState(other, QStringLiteral("gameConfig")));
        // A store that passed is moved to the previous file byte for byte by this save. One that
        // failed has been set aside already, and the previous file keeps the content that was just
        // restored from it.
        EXPECT_EQ(readAll(path + QStringLiteral(".previous")), c.damaged ? before : c.bytes)
            << "only a file that passed the rules becomes the generation before";
        if (c.damaged) {
            FormRecord profiles;
            ASSERT_TRUE(store->loadState(QStringLiteral("profiles"), profiles));
            EXPECT_EQ(profiles.form.value(QStringLiteral("n")).toInt(), 1) << "the generation before is read";
        }
    }
}

TEST(Store, ASaveLargerThanTheStoreTakesIsNotWritten)
{
    QTemporaryDir dir;
    auto store = SOSaveStateManagerImpl::create(kStore, dir.path(), nullptr, strictRules());
    FormRecord record;
    record.form = {{QStringLiteral("ok"), true}};
    ASSERT_TRUE(store->saveState(record, QStringLiteral("profiles")));
    const QByteArray saved = readAll(store->filePath());
    // "ok" stays true, so the form still passes its check and the 600 added characters are the
    // only reason to refuse it.
    record.form.insert(QStringLiteral("pad"), QString(600, u'x'));
    StoreLog::lines().clear();
    {
        StoreLog log;
        EXPECT_FALSE(store->saveState(record, QStringLiteral("profiles")));
    }
    EXPECT_EQ(store->lastFault(), StoreFault::TooLarge);
    EXPECT_TRUE(StoreLog::text().contains(QStringLiteral("more than the 600 it may"))) << StoreLog::text().toStdString();
    EXPECT_EQ(readAll(store->filePath()), saved) << "the next start would have called it damaged";
    // The one successful save left no previous file, so an empty listing also shows that the
    // refused save did not start moving generations.
    EXPECT_TRUE(asideFiles(dir.path(), QFileInfo(store->filePath()).fileName()).isEmpty());
}

TEST(Store, FileNamesStayInTheFolderAndKeepNamesApart)
{
    EXPECT_EQ(SOSaveStateManagerImpl::fileNameFor(kStore), QStringLiteral("flumora1.3.000.json"));
    // The names try path separators, a leading dot, a drive colon, an empty name and non-ASCII
    // letters. "a b" and "a_b" are a pair that would collide if a space were simply replaced by an
    // underscore.
    const QStringList names{QStringLiteral("../../etc/passwd"), QStringLiteral("a b"), QStringLiteral("a_b"),
                            QStringLiteral(".hidden"), QStringLiteral(""), QStringLiteral("C:\\x"), QStringLiteral("名前")};
    QStringList files;
    for (const QString& n : names) {
        const QString f = SOSaveStateManagerImpl::fileNameFor(n);
        EXPECT_FALSE(f.contains(u'/') || f.contains(u'\\') || f.contains(u':') || f.startsWith(u'.')) << f.toStdString();
        files << f;
    }
    files.removeDuplicates();
    // A smaller count would mean that two of the names share a file and would overwrite each
    // other's saves.
    EXPECT_EQ(files.size(), names.size());
}

TEST(Store, TheDefaultFolderCanBePointedElsewhere)
{
    QTemporaryDir dir;
    SOSaveStateManagerImpl::setStorageDirectory(dir.path());
    auto store = SOSaveStateManagerImpl::create(kStore);
    // The folder is a setting shared by the whole process, so it is reset at once to keep later
    // tests out of a folder that is about to vanish. The store made in between must keep the path
    // it was created with.
    SOSaveStateManagerImpl::setStorageDirectory({});
    EXPECT_EQ(store->filePath(), dir.filePath(QStringLiteral("flumora1.3.000.json")));
    EXPECT_NE(SOSaveStateManagerImpl::storageDirectory(), dir.path());
}
