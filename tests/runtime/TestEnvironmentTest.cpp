// The suite's results must not depend on the machine it runs on. These check that the test
// environment really is the hermetic one, so a broken set-up fails here, by name, and not as
// a puzzling text-width difference somewhere else.
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimeZone>
#include <gtest/gtest.h>

TEST(TestEnvironment, OnlyTheShippedFontsAreVisible)
{
    const QStringList shipped{QStringLiteral("Cherry Bomb"), QStringLiteral("Droid Sans"), QStringLiteral("Liberation Sans")};
    const QStringList families = QFontDatabase::families();
    EXPECT_FALSE(families.isEmpty());
    // The font database also lists generic names ("Sans Serif", "Monospace"); they must be
    // served by a shipped face too.
    for (const QString& family : families)
        EXPECT_TRUE(shipped.contains(QFontInfo(QFont(family)).family()))
            << family.toStdString() << " is drawn in a face from the machine";
    // A face the project does not ship falls back to a shipped one.
    EXPECT_TRUE(shipped.contains(QFontInfo(QFont(QStringLiteral("Liberation Serif"))).family()));
    EXPECT_TRUE(shipped.contains(QFontInfo(QFont()).family()));
}

TEST(TestEnvironment, LocaleTimeZoneAndFoldersAreFixed)
{
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral("."));
    EXPECT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 0);
    const QString home = QDir::homePath();
    EXPECT_TRUE(home.endsWith(QStringLiteral("/test-env/home"))) << home.toStdString();
    for (auto location : {QStandardPaths::AppDataLocation, QStandardPaths::ConfigLocation, QStandardPaths::CacheLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(path.startsWith(home)) << path.toStdString();
    }
}
