#pragma once
#include "vozevozeruvu/mvc/Subject.h"
#include <memory>
#include <vector>

namespace vozevozeruvu {

// The observable side of a model: keeps its views and tells each of them to update, at once, when
// the model changes. Views are held weakly, so a view that is gone is simply skipped.
class Observer {
public:
    Observer();
    virtual ~Observer();

    // Adding a view that is already subscribed keeps it once.
    void addSubscriber(const std::shared_ptr<Subject>& view);
    // Removing a view that is not subscribed does nothing.
    void removeSubscriber(const Subject* view);
    void removeSubscriber(const std::shared_ptr<Subject>& view) { removeSubscriber(view.get()); }
    bool hasSubscriber(const Subject* view) const;
    int subscriberCount() const;

protected:
    // Calls update() on every live subscriber before it returns. A view removed during the round is
    // not called after its removal; one added during the round is first called at the next change.
    void notifyChanges();

private:
    std::vector<std::weak_ptr<Subject>> m_subscribers;
};

} // namespace vozevozeruvu
