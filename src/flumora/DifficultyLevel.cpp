/*
 * Matches a difficulty id by exact, case-sensitive comparison with the header's three ids, so a
 * null or empty text is not known and gets no name.
 */
#include "flumora/DifficultyLevel.h"

namespace flumora {

QString DifficultyLevel::toHumanString(const QString& difficulty)
{
    if (difficulty == EASY)
        return QStringLiteral("relaxed (easy)");
    if (difficulty == MEDIUM)
        return QStringLiteral("casual (medium)");
    if (difficulty == HARD)
        return QStringLiteral("hardcore (hard)");
    return {};
}

bool DifficultyLevel::isKnown(const QString& difficulty)
{
    return difficulty == EASY || difficulty == MEDIUM || difficulty == HARD;
}

} // namespace flumora
