/*
 * Judges a value by the type it holds, not by what it could convert to, so the text "5" is not a
 * number.
 */
#include "flumora/utils/StoredValue.h"
#include <cmath>

namespace flumora {

bool StoredValue::isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Floating types can hold NaN or infinity, which are refused here.
        return std::isfinite(v.toDouble());
    default:
        return false;
    }
}

bool StoredValue::isWhole(const QVariant& v, double min, double max)
{
    if (!isNumber(v))
        return false;
    const double d = v.toDouble();
    // Both limits count as inside: for 0 to 10, 10 passes and 2.5 fails.
    return d == std::trunc(d) && d >= min && d <= max;
}

bool StoredValue::isString(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

bool StoredValue::isList(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

} // namespace flumora
