/*
 * Checks a UI event alone and on its way through a dispatcher: its defaults, its delivery by type,
 * its copy and its text form. The dispatcher tests register listeners first, then dispatch, and
 * read what the listeners recorded as soon as dispatchEvent returns.
 */
#include "flumora/events/UIEvent.h"
#include "runtime/EventDispatcher.h"
#include <gtest/gtest.h>

using namespace flumora;

TEST(UIEvent, MadeWithOnlyItsTypeItHasNoActionNoParamsAndDoesNotBubble)
{
    UIEvent e(UIEvent::BUTTON_SELECT);
    EXPECT_EQ(e.type(), QStringLiteral("buttonSelect"));
    EXPECT_TRUE(e.action.isEmpty());
    EXPECT_FALSE(e.params.has_value());
    EXPECT_FALSE(e.bubbles());
    EXPECT_FALSE(e.cancelable());
}

// The four types are four events: a listener for one never hears another.
TEST(UIEvent, EachTypeReachesOnlyItsOwnListeners)
{
    const QString types[] = {UIEvent::HIDE_COMPLETE, UIEvent::SHOW_COMPLETE, UIEvent::BUTTON_SELECT,
                             UIEvent::SWAP_COMPLETE};
    auto sender = std::make_shared<runtime::EventDispatcher>();
    QStringList heard;
    // Each listener writes its own type before the type it received, so an event delivered to the
    // wrong listener would show up as a pair with two different halves.
    for (const QString& type : types)
        sender->addEventListener(type, [&heard, type](runtime::Event& e) { heard << type + ":" + e.type(); });
    for (const QString& type : types) {
        UIEvent e(type);
        sender->dispatchEvent(e);
    }
    QStringList expected;
    for (const QString& type : types)
        expected << type + ":" + type;
    // Comparing whole lists also checks the number and order of deliveries: four events give four
    // entries, in dispatch order.
    EXPECT_EQ(heard, expected);
}

TEST(UIEvent, ACopyKeepsTheActionAndFlagsButLosesTheParams)
{
    UIEvent e(UIEvent::BUTTON_SELECT, true, true);
    e.action = QStringLiteral("levelSelect");
    e.params = QVariantMap{{QStringLiteral("index"), 4}, {QStringLiteral("difficulty"), 2}};

    auto copy = std::dynamic_pointer_cast<UIEvent>(e.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type(), QStringLiteral("buttonSelect"));
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());
    EXPECT_EQ(copy->action, QStringLiteral("levelSelect"));
    EXPECT_FALSE(copy->params.has_value());
    // The original still has its params, so cloning leaves them out of the copy without taking
    // them from the source.
    EXPECT_TRUE(e.params.has_value());
}

TEST(UIEvent, ListenersSeeTheEventsOwnFieldsAndItsTextFormNamesThem)
{
    auto sender = std::make_shared<runtime::EventDispatcher>();
    QString heard;
    sender->on<UIEvent>(UIEvent::BUTTON_SELECT, [&](UIEvent& ev) { heard = ev.action; });
    UIEvent e(UIEvent::BUTTON_SELECT, false, false, QStringLiteral("continue"));
    sender->dispatchEvent(e);
    EXPECT_EQ(heard, QStringLiteral("continue"));

    const QString text = e.toString();
    // The parts are looked up one by one, which leaves their order open; eventPhase is checked by
    // name only, without a value.
    for (const char* part : {"UIEvent", "type=\"buttonSelect\"", "bubbles=false", "cancelable=false", "eventPhase=",
                             "action=\"continue\""})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
}
