#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace vozevozeruvu;

namespace {
// A record whose external form is whatever the test puts in it.
class FormRecord : public StateSaveable {
public:
    QVariantMap form;
    int loads = 0;
    QVariantMap toExternalForm() const override { return form; }
    void loadExternalForm(const QVariantMap& f) override
    {
        form = f;
        ++loads;
    }
};

const QString kStore = QStringLiteral("flumora1.3.000");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    EXPECT_EQ(loaded.form, c.form) << c.what << "\nfile:\n"
                                   << readAll(dir.filePath(SOSaveStateManagerImpl::fileNameFor(kStore))).toStdString();
    EXPECT_EQ(loaded.form.keys(), c.form.keys()) << c.what;
}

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

    EXPECT_FALSE(SOSaveStateManagerImpl::create(QStringLiteral("flumora1.2.000"), dir.path())
                     ->loadState(QStringLiteral("gameConfig"), out));
}

struct DamagedCase {
    const char* what;
    QByteArray bytes;
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }
};

class DamagedStore : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStore, IsMovedAsideKeptWholeAndTheStoreReadsEmpty)
{
    QTemporaryDir dir;
    const QString fileName = SOSaveStateManagerImpl::fileNameFor(kStore);
    writeAll(dir.filePath(fileName), GetParam().bytes);

    auto store = SOSaveStateManagerImpl::create(kStore, dir.path());
    FormRecord record;
    EXPECT_FALSE(store->loadState(QStringLiteral("gameConfig"), record)) << GetParam().what;
    EXPECT_FALSE(QFile::exists(dir.filePath(fileName)));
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

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore,
                         ::testing::Values(DamagedCase{"garbage", QByteArray("not json at all \x01\x02")},
                                           DamagedCase{"cut short", QByteArray("{\"gameConfig\": {\"musicVolume\": 0.")},
                                           DamagedCase{"a list, not a record", QByteArray("[1, 2, 3]")},
                                           DamagedCase{"empty", QByteArray()}));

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

TEST(Store, AnInterruptedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    auto store = SOSaveStateManagerImpl::create(kStore, dir.path());
    FormRecord small;
    small.form = {{QStringLiteral("levelIndex"), 12}};
    ASSERT_TRUE(store->saveState(small, QStringLiteral("gameData")));
    const QString path = dir.filePath(SOSaveStateManagerImpl::fileNameFor(kStore));
    const QByteArray before = readAll(path);

    // The disk "fills up" part-way through the next write.
    FormRecord big;
    big.form = {{QStringLiteral("levelIndex"), 13}, {QStringLiteral("padding"), QString(20000, u'x')}};
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool ok = store->saveState(big, QStringLiteral("gameData"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(readAll(path), before);
    EXPECT_TRUE(asideFiles(dir.path(), SOSaveStateManagerImpl::fileNameFor(kStore)).isEmpty()) << "temporary file left behind";
    FormRecord back;
    ASSERT_TRUE(store->loadState(QStringLiteral("gameData"), back));
    EXPECT_EQ(back.form, small.form);
}

TEST(Store, FileNamesStayInTheFolderAndKeepNamesApart)
{
    EXPECT_EQ(SOSaveStateManagerImpl::fileNameFor(kStore), QStringLiteral("flumora1.3.000.json"));
    const QStringList names{QStringLiteral("../../etc/passwd"), QStringLiteral("a b"), QStringLiteral("a_b"),
                            QStringLiteral(".hidden"), QStringLiteral(""), QStringLiteral("C:\\x"), QStringLiteral("名前")};
    QStringList files;
    for (const QString& n : names) {
        const QString f = SOSaveStateManagerImpl::fileNameFor(n);
        EXPECT_FALSE(f.contains(u'/') || f.contains(u'\\') || f.contains(u':') || f.startsWith(u'.')) << f.toStdString();
        files << f;
    }
    files.removeDuplicates();
    EXPECT_EQ(files.size(), names.size());
}

TEST(Store, TheDefaultFolderCanBePointedElsewhere)
{
    QTemporaryDir dir;
    SOSaveStateManagerImpl::setStorageDirectory(dir.path());
    auto store = SOSaveStateManagerImpl::create(kStore);
    SOSaveStateManagerImpl::setStorageDirectory({});
    EXPECT_EQ(store->filePath(), dir.filePath(QStringLiteral("flumora1.3.000.json")));
    EXPECT_NE(SOSaveStateManagerImpl::storageDirectory(), dir.path());
}
