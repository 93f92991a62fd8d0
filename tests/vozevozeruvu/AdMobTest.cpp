/*
 * Checks the call log, the banner state and the failure switch of AdMob. That state is static and
 * shared by the tests, so each begins with reset().
 */
#include "vozevozeruvu/ads/AdMob.h"
#include <QtGlobal>
#include <gtest/gtest.h>

using namespace vozevozeruvu;

namespace {
QStringList g_messages;
// Qt takes a plain function as message handler, which cannot capture locals, so the messages are
// gathered in a global list.
void capture(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    g_messages << msg;
}

QStringList callNames()
{
    QStringList names;
    for (const auto& c : AdMob::calls())
        names << c.name;
    return names;
}
} // namespace

TEST(AdMob, RecordsCallsShowsNothingAndNeverLogsThePublisherId)
{
    const QString id = QStringLiteral("a1b2c3d4e5f6a7b");
    AdMob::reset();
    g_messages.clear();
    auto previous = qInstallMessageHandler(capture);

    // Before init a banner cannot be made.
    AdMob::setVisibility(true);
    // The call has no banner to show but is still recorded, as the first name in the list below.
    EXPECT_FALSE(AdMob::isBannerVisible());
    AdMob::init(id);
    AdMob::showAd(AdMobAdType::BANNER, AdMobAlignment::LEFT, AdMobAlignment::TOP);
    AdMob::setVisibility(false);
    AdMob::refreshAd();
    qInstallMessageHandler(previous);

    EXPECT_EQ(callNames(), (QStringList{"setVisibility", "init", "showAd", "setVisibility", "refreshAd"}));
    // Index 2 is the showAd call. Just its first three arguments are compared, so further ones may
    // follow.
    EXPECT_EQ(AdMob::calls()[2].args.mid(0, 3), (QStringList{"BANNER", "LEFT", "TOP"}));
    EXPECT_TRUE(AdMob::isInitialised());
    EXPECT_TRUE(AdMob::hasBanner());
    EXPECT_FALSE(AdMob::isBannerVisible());
    // Without at least one message the loop below would pass having checked nothing.
    EXPECT_FALSE(g_messages.isEmpty());
    for (const QString& m : g_messages)
        EXPECT_FALSE(m.contains(id)) << m.toStdString();
    for (const auto& c : AdMob::calls())
        EXPECT_FALSE(c.args.join(u' ').contains(id));
}

TEST(AdMob, TheFailureSwitchMakesEveryCallThrow)
{
    AdMob::reset();
    AdMob::setFailing(true);
    EXPECT_THROW(AdMob::init(QStringLiteral("a1b2c3d4e5f6a7b")), AdMobError);
    EXPECT_THROW(AdMob::showAd(AdMobAdType::BANNER, AdMobAlignment::LEFT, AdMobAlignment::TOP), AdMobError);
    EXPECT_THROW(AdMob::setVisibility(true), AdMobError);
    EXPECT_THROW(AdMob::refreshAd(), AdMobError);
    // A call is recorded even when it throws.
    EXPECT_EQ(AdMob::calls().size(), 4u);
    EXPECT_FALSE(AdMob::hasBanner());
    // reset() must also turn the failure switch off, or later tests would start with throwing
    // calls.
    AdMob::reset();
    EXPECT_FALSE(AdMob::isFailing());
    EXPECT_NO_THROW(AdMob::refreshAd());
}
