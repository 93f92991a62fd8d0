#pragma once
#include "vozevozeruvu/mvc/Subject.h"
#include <memory>

namespace vozevozeruvu {

// What the game's models offer their views.
class Model {
public:
    virtual ~Model() = default;
    virtual void registerView(const std::shared_ptr<Subject>& view) = 0;
};

} // namespace vozevozeruvu
