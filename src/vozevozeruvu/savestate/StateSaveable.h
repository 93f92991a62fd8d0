#pragma once
#include <QVariantMap>

namespace vozevozeruvu {

// A record that can be stored: its external form is a plain record of maps keyed by strings,
// lists, strings, numbers and booleans.
class StateSaveable {
public:
    virtual ~StateSaveable() = default;
    virtual QVariantMap toExternalForm() const = 0;
    virtual void loadExternalForm(const QVariantMap& form) = 0;
};

} // namespace vozevozeruvu
