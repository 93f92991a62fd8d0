/*
 * Keeps the ad state in one process-wide State. An ad call first goes through record, which
 * appends it to the call list and then either logs it or throws, and only after that are the
 * banner flags touched. A refused call therefore stays in the list but leaves the flags as they
 * were. init with a non-empty id has to come before showAd, or no banner is created.
 */
#include "vozevozeruvu/ads/AdMob.h"
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcAds, "vozevozeruvu.ads")

namespace vozevozeruvu {

namespace {
struct State {
    std::vector<AdMob::Call> calls;
    bool initialised = false;
    bool banner = false;
    bool visible = false;
    bool failing = false;
};

State& state()
{
    static State s;
    return s;
}

// Records the call and logs it; throws when the switch says the extension refuses calls.
void record(const QString& name, const QStringList& args)
{
    state().calls.push_back({name, args});
    if (state().failing) {
        qCInfo(lcAds).noquote() << "AdMob." + name << "refused (no ad extension)";
        throw AdMobError("the ad extension refused " + name.toStdString());
    }
    qCInfo(lcAds).noquote() << "AdMob." + name + "(" + args.join(QStringLiteral(", ")) + ")"
                            << "- no ad network on this platform, nothing shown";
}
} // namespace

void AdMob::init(const QString& publisherId)
{
    record(QStringLiteral("init"), {});
    // An empty id counts as not initialised, even after an earlier good one; a banner that already
    // exists stays.
    state().initialised = !publisherId.isEmpty();
}

void AdMob::showAd(AdMobAdType type, AdMobAlignment horizontal, AdMobAlignment vertical, const QStringList& testDevices)
{
    record(QStringLiteral("showAd"), {toString(type), toString(horizontal), toString(vertical),
                                      QString::number(testDevices.size()) + QStringLiteral(" test devices")});
    // Before init the extension has nowhere to load ads from: nothing is created.
    if (!state().initialised)
        return;
    state().banner = true;
    state().visible = true;
}

void AdMob::setVisibility(bool visible)
{
    record(QStringLiteral("setVisibility"), {visible ? QStringLiteral("true") : QStringLiteral("false")});
    // Without a banner the wish is dropped, not remembered: a later showAd makes its banner
    // visible whatever was asked before.
    if (state().banner)
        state().visible = visible;
}

void AdMob::refreshAd()
{
    record(QStringLiteral("refreshAd"), {});
}

const std::vector<AdMob::Call>& AdMob::calls()
{
    // This is the live list, not a copy: later calls extend it and reset empties it.
    return state().calls;
}

int AdMob::callCount(const QString& name)
{
    const auto& c = state().calls;
    return static_cast<int>(std::count_if(c.begin(), c.end(), [&](const Call& call) { return call.name == name; }));
}

bool AdMob::isInitialised() { return state().initialised; }
bool AdMob::hasBanner() { return state().banner; }
bool AdMob::isBannerVisible() { return state().banner && state().visible; }
void AdMob::setFailing(bool failing) { state().failing = failing; }
bool AdMob::isFailing() { return state().failing; }

void AdMob::reset()
{
    state() = State{};
}

} // namespace vozevozeruvu
