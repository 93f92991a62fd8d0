#pragma once
#include <QVariant>

namespace flumora {

// Type checks for values read back from a stored form, where anything may have been written:
// a field is taken only when it holds the kind of value it should.
class StoredValue {
public:
    // A finite number of any of the numeric types a stored form can hold.
    static bool isNumber(const QVariant& v);
    // A number without a fraction from `min` to `max`.
    static bool isWhole(const QVariant& v, double min, double max);
    static bool isString(const QVariant& v);
    // A list of values or of strings.
    static bool isList(const QVariant& v);
};

} // namespace flumora
