#pragma once

namespace vozevozeruvu {

// A view of a model: it redraws itself from the model when told to. (In this library the observing
// side is called Subject and the observable side Observer.)
class Subject {
public:
    virtual ~Subject() = default;
    virtual void update() = 0;
};

} // namespace vozevozeruvu
