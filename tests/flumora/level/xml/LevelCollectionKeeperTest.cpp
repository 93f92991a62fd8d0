#include "flumora/display/AssetLibrary.h"
#include "flumora/level/xml/LevelCollectionKeeper.h"
#include "flumora/level/xml/LevelValidator.h"
#include "vozevozeruvu/display/Asset.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace flumora;

namespace {

QString oneLevel(const QString& title)
{
    return QStringLiteral(R"(<level index="0"><title>%1</title><levelData><tileGrid rows="1" cols="2">
        <tile x="0" y="0"><shape>Spigot</shape><type>Source</type></tile>
        <tile x="1" y="0"><shape>Spigot</shape><type>Drain</type></tile>
        </tileGrid></levelData></level>)")
        .arg(title);
}

class LevelCollectionKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        file.name = QStringLiteral("TestLevels");
        file.kind = vozevozeruvu::Asset::Kind::Text;
        file.path = m_dir.filePath(QStringLiteral("levels.xml"));
    }
    void write(const QString& text)
    {
        QFile out(file.path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    void writeLevels(const QStringList& titles)
    {
        QString levels;
        for (const QString& title : titles)
            levels += oneLevel(title);
        write(QStringLiteral("<response><game>%1</game></response>").arg(levels));
    }

    vozevozeruvu::Asset file;
    LevelCollectionKeeper keeper;

private:
    QTemporaryDir m_dir;
};

// Read a slice at a time, the campaign comes out as the one-go reader gives it: the parse, four
// slices of 25 levels, the check.
TEST_F(LevelCollectionKeeperTest, TheCampaignReadInSlicesIsTheCampaignReadAtOnce)
{
    QFile campaign(AssetLibrary::DefaultLevels.path);
    ASSERT_TRUE(campaign.open(QIODevice::ReadOnly));
    const auto atOnce = LevelValidator::loadCollection(campaign.readAll(), AssetLibrary::DefaultLevels.name);
    ASSERT_TRUE(atOnce);
    ASSERT_EQ(atOnce->size(), 100);

    int steps = 1;
    while (!keeper.readStep(AssetLibrary::DefaultLevels))
        ++steps;
    EXPECT_EQ(steps, 1 + 100 / LevelCollectionKeeper::LEVELS_PER_STEP + 1);
    EXPECT_TRUE(keeper.isKept(AssetLibrary::DefaultLevels));
    EXPECT_EQ(keeper.collection(AssetLibrary::DefaultLevels), *atOnce);
}

// The file is read once: what it says later changes nothing, and asking for the collection in the
// middle of a sliced read finishes it.
TEST_F(LevelCollectionKeeperTest, KeepsWhatItReadFirst)
{
    writeLevels({QStringLiteral("One"), QStringLiteral("Two")});
    EXPECT_FALSE(keeper.readStep(file));
    EXPECT_FALSE(keeper.isKept(file));
    const QList<LevelDef> first = keeper.collection(file);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[1].title, "Two");

    writeLevels({QStringLiteral("Other")});
    EXPECT_TRUE(keeper.readStep(file));
    EXPECT_EQ(keeper.collection(file), first);
}

// A file that cannot be opened, is not XML or has no playable level is kept as no levels at all.
TEST_F(LevelCollectionKeeperTest, AnUnusableFileGivesNoLevels)
{
    struct Case {
        const char* name;
        const char* text; // null: no file
    };
    const Case cases[] = {
        {"no file", nullptr},
        {"not well-formed", "<response><game><level>"},
        {"no playable level", "<response><game><level><title>x</title></level></game></response>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelCollectionKeeper fresh;
        QFile::remove(file.path);
        if (c.text)
            write(QString::fromUtf8(c.text));
        EXPECT_TRUE(fresh.collection(file).isEmpty());
        EXPECT_TRUE(fresh.isKept(file));
    }
}

} // namespace
