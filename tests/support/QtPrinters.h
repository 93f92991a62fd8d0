#pragma once
// Readable failure messages for Qt values: a text as its characters, a stored record as JSON.
#include <QJsonDocument>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* os)
{
    const QJsonDocument doc = QJsonDocument::fromVariant(value);
    if (!doc.isNull())
        *os << doc.toJson(QJsonDocument::Compact).toStdString();
    else
        *os << value.toString().toStdString();
}

inline void PrintTo(const QVariantList& values, std::ostream* os)
{
    PrintTo(QVariant(values), os);
}

inline void PrintTo(const QVariantMap& values, std::ostream* os)
{
    PrintTo(QVariant(values), os);
}
