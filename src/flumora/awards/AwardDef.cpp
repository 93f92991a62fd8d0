/*
 * Turns a list of award flags into award values and finds, from an award's id, its picture and its
 * dialog line. The id string is all the state an award has, so each lookup compares it with the
 * known ids in turn and falls through to a null result for an id it does not list.
 */
#include "flumora/awards/AwardDef.h"
#include "flumora/display/AssetLibrary.h"
#include <utility>

namespace flumora {

AwardDef::AwardDef(QString id) : id(std::move(id)) {}

QList<AwardDef> AwardDef::convertRawArray(const QList<bool>& flags)
{
    // The position here is the flag's position, so a new order would hand the flags to other
    // awards. Flags {true, false, true} give LIGHT_WATER, MYSTERY, MIRROR_MASTER, MYSTERY; flags
    // past the fourth are ignored.
    static const QString ids[] = {LIGHT_WATER, CHAMP, MIRROR_MASTER, ULTRAZON};
    QList<AwardDef> awards;
    for (qsizetype i = 0; i < 4; ++i)
        awards.append(AwardDef(i < flags.size() && flags[i] ? ids[i] : MYSTERY));
    return awards;
}

QString AwardDef::getImageName() const
{
    if (id == LIGHT_WATER)
        return QStringLiteral("LightTrophyBitmap");
    if (id == CHAMP)
        return QStringLiteral("ChampTrophyBitmap");
    if (id == MIRROR_MASTER)
        return QStringLiteral("MirrorTrophyBitmap");
    if (id == ULTRAZON)
        return QStringLiteral("UltrazonTrophyBitmap");
    if (id == MYSTERY)
        return QStringLiteral("MysteryTrophyBitmap");
    return {};
}

const vozevozeruvu::Asset* AwardDef::getImageClass() const
{
    if (id == LIGHT_WATER)
        return &AssetLibrary::LightTrophyBitmap;
    if (id == CHAMP)
        return &AssetLibrary::ChampTrophyBitmap;
    if (id == MIRROR_MASTER)
        return &AssetLibrary::MirrorTrophyBitmap;
    if (id == ULTRAZON)
        return &AssetLibrary::UltrazonTrophyBitmap;
    if (id == MYSTERY)
        return &AssetLibrary::MysteryTrophyBitmap;
    return nullptr;
}

QString AwardDef::getNotification() const
{
    if (id == LIGHT_WATER)
        return QStringLiteral("for beating 25 story levels!");
    if (id == CHAMP)
        return QStringLiteral("for finishing story mode!");
    if (id == MIRROR_MASTER)
        return QStringLiteral("for beating 50 mirror matches!");
    if (id == ULTRAZON)
        return QStringLiteral("for getting 100 platinum trophies!");
    // MYSTERY ends here too, though it does have a picture.
    return {};
}

} // namespace flumora
