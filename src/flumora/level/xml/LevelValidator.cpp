#include "flumora/level/xml/LevelValidator.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/level/xml/XMLLevelProcessor.h"
#include <QHash>
#include <QLoggingCategory>
#include <vector>

Q_LOGGING_CATEGORY(lcLevelCheck, "flumora.level.check")

namespace flumora {

namespace {

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

bool LevelValidator::isPlayable(const LevelDef& level, QString* reason)
{
    const TileGridDef& grid = level.tileGrid;
    if (grid.rows < 1 || grid.rows > MAX_GRID_SIZE || grid.cols < 1 || grid.cols > MAX_GRID_SIZE)
        return fail(reason, QStringLiteral("grid of %1 rows and %2 columns (1 to %3 each)")
                                .arg(grid.rows)
                                .arg(grid.cols)
                                .arg(MAX_GRID_SIZE));

    // The cells as the board will hold them: the last definition of a cell wins.
    std::vector<const TileDef*> cells(std::size_t(grid.rows) * grid.cols, nullptr);
    for (const TileDef& tile : grid.tileDefs) {
        if (tile.x >= grid.cols || tile.y >= grid.rows)
            return fail(reason, QStringLiteral("tile at column %1, row %2 lies outside the grid").arg(tile.x).arg(tile.y));
        cells[std::size_t(tile.y) * grid.cols + tile.x] = &tile;
    }

    int sources = 0, drains = 0;
    QHash<QString, int> portalsByColor;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TileDef* tile = cells[i];
        if (!tile)
            return fail(reason, QStringLiteral("no tile at column %1, row %2").arg(i % grid.cols).arg(i / grid.cols));
        if (tile->type == PieceType::SOURCE)
            ++sources;
        else if (tile->type == PieceType::DRAIN)
            ++drains;
        else if (tile->type == PieceType::PORTAL)
            ++portalsByColor[tile->secondaryColor ? tile->secondaryColor->name() : QString()];
    }
    if (sources != 1)
        return fail(reason, QStringLiteral("%1 sources (exactly one needed)").arg(sources));
    if (drains != 1)
        return fail(reason, QStringLiteral("%1 drains (exactly one needed)").arg(drains));
    for (auto it = portalsByColor.cbegin(); it != portalsByColor.cend(); ++it) {
        if (it.value() != 2)
            return fail(reason, QStringLiteral("%1 portals of colour %2 (exactly two needed)")
                                    .arg(it.value())
                                    .arg(it.key().isEmpty() ? QStringLiteral("none") : it.key()));
    }
    return true;
}

QList<LevelDef> LevelValidator::playableLevels(const QList<LevelDef>& levels, const QString& collectionName)
{
    QList<LevelDef> playable;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        QString reason;
        if (isPlayable(levels[i], &reason))
            playable.append(levels[i]);
        else
            qCWarning(lcLevelCheck).noquote() << QStringLiteral("level collection \"%1\": dropped level %2 (\"%3\", index %4): %5")
                                                     .arg(collectionName)
                                                     .arg(i + 1)
                                                     .arg(levels[i].title)
                                                     .arg(levels[i].index)
                                                     .arg(reason);
    }
    return playable;
}

std::optional<QList<LevelDef>> LevelValidator::loadCollection(const QByteArray& text, const QString& collectionName)
{
    QDomDocument document;
    if (!parseCollection(text, collectionName, document))
        return std::nullopt;
    return checkedCollection(XMLLevelProcessor::XMLToLevelCollection(document), collectionName);
}

bool LevelValidator::parseCollection(const QByteArray& text, const QString& collectionName, QDomDocument& document)
{
    QString error;
    if (XMLLevelProcessor::parseXML(text, document, &error))
        return true;
    qCWarning(lcLevelCheck).noquote()
        << QStringLiteral("level collection \"%1\" is not well-formed XML: %2").arg(collectionName, error);
    return false;
}

std::optional<QList<LevelDef>> LevelValidator::checkedCollection(const QList<LevelDef>& read, const QString& collectionName)
{
    QList<LevelDef> levels = playableLevels(read, collectionName);
    if (levels.isEmpty()) {
        qCWarning(lcLevelCheck).noquote()
            << QStringLiteral("level collection \"%1\" has no playable level").arg(collectionName);
        return std::nullopt;
    }
    return levels;
}

} // namespace flumora
