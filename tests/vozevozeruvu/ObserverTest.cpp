/*
 * Checks how a model tells its views about changes, using a small counter model and a view that
 * records what it receives. In these classes Subject is the side that gets update(), while the
 * model that derives from Observer holds the subscribers.
 */
#include "vozevozeruvu/mvc/Model.h"
#include "vozevozeruvu/mvc/Observer.h"
#include <gtest/gtest.h>

using namespace vozevozeruvu;

namespace {
class CounterModel : public Observer, public Model {
public:
    int value = 0;
    // The value is stored before the views are told, because they read it back from the model
    // inside update().
    void set(int v)
    {
        value = v;
        notifyChanges();
    }
    void registerView(const std::shared_ptr<Subject>& view) override { addSubscriber(view); }
};

class CounterView : public Subject {
public:
    explicit CounterView(const CounterModel& m) : model(m) {}
    void update() override
    {
        ++updates;
        shown = model.value;
        if (onUpdate)
            onUpdate();
    }
    // A reference, so the model must outlive the view; the tests declare the model first for that
    // order.
    const CounterModel& model;
    int updates = 0;
    // Differs from the model's starting value of 0, so a view that was never updated can be told
    // apart.
    int shown = -1;
    std::function<void()> onUpdate;
};
} // namespace

TEST(Observer, AViewAddedTwiceIsUpdatedOncePerChangeAndShowsTheNewState)
{
    CounterModel model;
    auto view = std::make_shared<CounterView>(model);
    model.registerView(view);
    model.addSubscriber(view);
    EXPECT_EQ(model.subscriberCount(), 1);

    model.set(7);
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(view->shown, 7);
}

TEST(Observer, RemovingAViewThatWasNeverAddedChangesNothing)
{
    CounterModel model;
    auto view = std::make_shared<CounterView>(model);
    auto stranger = std::make_shared<CounterView>(model);
    model.addSubscriber(view);
    model.removeSubscriber(stranger);
    // The cast selects the raw pointer overload; a null pointer must leave the list as it is.
    model.removeSubscriber(static_cast<const Subject*>(nullptr));
    EXPECT_EQ(model.subscriberCount(), 1);

    model.set(3);
    EXPECT_EQ(view->shown, 3);
    EXPECT_EQ(stranger->updates, 0);

    model.removeSubscriber(view);
    model.set(4);
    // Still 1 from set(3): the change to 4 came after the removal.
    EXPECT_EQ(view->updates, 1);
}

TEST(Observer, DeliveryIsImmediateAndSurvivesViewsLeavingDuringTheRound)
{
    CounterModel model;
    auto first = std::make_shared<CounterView>(model);
    auto second = std::make_shared<CounterView>(model);
    // The first view drops the second while it updates: the second is not called after removal.
    first->onUpdate = [&] { model.removeSubscriber(second); };
    model.addSubscriber(first);
    model.addSubscriber(second);
    // Views are called in the order they were added, so the first removes the second before its
    // turn comes.
    model.set(1);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 0);

    // A view that is gone is skipped, not called.
    auto temporary = std::make_shared<CounterView>(model);
    model.addSubscriber(temporary);
    temporary.reset();
    // The model does not keep its views alive, so the reset above destroyed the temporary one. The
    // first view's callback tries to remove the second again, which changes nothing, and one
    // subscriber remains.
    model.set(2);
    EXPECT_EQ(first->shown, 2);
    EXPECT_EQ(model.subscriberCount(), 1);
}
