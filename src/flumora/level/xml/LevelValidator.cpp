/*
 * Decides which levels of a collection can be played and logs what was dropped or cut.
 * parseCollection turns the text into a document; checkedCollection hands the converted levels to
 * playableLevels, which trims each one before isPlayable judges it. Overlong texts and cell lists
 * are merely cut, whereas a number out of range or a faulty grid costs the whole level.
 * loadCollection does all of it in one call, and the two halves can be called separately by a
 * reader that works in slices.
 */
#include "flumora/level/xml/LevelValidator.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/level/xml/XMLLevelProcessor.h"
#include <QHash>
#include <QLoggingCategory>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcLevelCheck, "flumora.level.check")

namespace flumora {

namespace {

// Returns false so that a check can store its reason and leave in one statement; a null reason is
// allowed.
bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

// The numbers a level may hold; the first one out of its range, if any.
std::optional<QString> numberOutOfRange(const LevelDef& level)
{
    if (level.startDelay > LevelValidator::MAX_START_DELAY)
        return QStringLiteral("a start delay of %1 s (at most %2)").arg(level.startDelay).arg(LevelValidator::MAX_START_DELAY);
    // Negating the whole range also rejects NaN, for which both comparisons are false; testing for
    // below 0 or above the limit would let it through.
    if (!(level.liquidSpeed >= 0 && level.liquidSpeed <= LevelValidator::MAX_LIQUID_SPEED))
        return QStringLiteral("a liquid speed of %1 (0 to %2)").arg(level.liquidSpeed).arg(LevelValidator::MAX_LIQUID_SPEED);
    const struct {
        const char* name;
        int value;
        int max;
    } pars[] = {{"moves", level.parMoves, LevelValidator::MAX_PAR_MOVES},
                {"time", level.parTime, LevelValidator::MAX_PAR_TIME},
                {"pipes", level.parPipes, LevelValidator::MAX_PAR_PIPES}};
    for (const auto& par : pars) {
        if (par.value < 0 || par.value > par.max)
            return QStringLiteral("a par %1 of %2 (0 to %3)").arg(QLatin1String(par.name)).arg(par.value).arg(par.max);
    }
    return std::nullopt;
}

// The first `max` characters, less the first half of a character the cut would split.
QString leftWhole(const QString& text, qsizetype max)
{
    // The text must hold at least max characters, since text[n - 1] is read unchecked; trimText
    // calls this just for longer texts. With max 5 and a surrogate pair at indexes 4 and 5, the
    // cut moves back to 4 and the pair is dropped whole.
    qsizetype n = max;
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace

bool LevelValidator::isPlayable(const LevelDef& level, QString* reason)
{
    const TileGridDef& grid = level.tileGrid;
    // The size is settled first because the cell vector below is allocated from it.
    if (grid.rows < 1 || grid.rows > MAX_GRID_SIZE || grid.cols < 1 || grid.cols > MAX_GRID_SIZE)
        return fail(reason, QStringLiteral("grid of %1 rows and %2 columns (1 to %3 each)")
                                .arg(grid.rows)
                                .arg(grid.cols)
                                .arg(MAX_GRID_SIZE));
    // A cell may be listed more than once, so the grid's size does not bound the length of this
    // list.
    if (grid.tileDefs.size() > MAX_TILE_DEFS)
        return fail(reason, QStringLiteral("%1 tiles listed (at most %2)").arg(grid.tileDefs.size()).arg(MAX_TILE_DEFS));
    if (const std::optional<QString> number = numberOutOfRange(level))
        return fail(reason, *number);

    // The cells as the board will hold them: the last definition of a cell wins.
    std::vector<const TileDef*> cells(std::size_t(grid.rows) * grid.cols, nullptr);
    for (const TileDef& tile : grid.tileDefs) {
        // Column and row are unsigned, so the upper bounds suffice; they must hold before the
        // index below is formed.
        if (tile.x >= grid.cols || tile.y >= grid.rows)
            return fail(reason, QStringLiteral("tile at column %1, row %2 lies outside the grid").arg(tile.x).arg(tile.y));
        // Cells are stored row by row: with 4 columns, column 2 of row 1 is index 6. The error
        // text further down reverses this, as 6 % 4 is 2 and 6 / 4 is 1.
        cells[std::size_t(tile.y) * grid.cols + tile.x] = &tile;
    }

    int sources = 0, drains = 0;
    // Portals without a colour share one key, so they too have to come as a pair.
    QHash<QString, int> portalsByColor;
    // Counting goes over the final cells and not the list, so a source that a later definition has
    // replaced does not count.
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
        // A colour without portals has no entry here, so a level with no portals passes, while one
        // or three of a colour fail.
        if (it.value() != 2)
            return fail(reason, QStringLiteral("%1 portals of colour %2 (exactly two needed)")
                                    .arg(it.value())
                                    .arg(it.key().isEmpty() ? QStringLiteral("none") : it.key()));
    }
    return true;
}

QStringList LevelValidator::trimToLimits(LevelDef& level)
{
    QStringList cut;
    const auto trimText = [&cut](QString& text, qsizetype max, const QString& what) {
        if (text.size() <= max)
            return;
        // Noted before the cut, while the full length is still known.
        cut << QStringLiteral("%1 cut to %2 of its %3 characters").arg(what).arg(max).arg(text.size());
        text = leftWhole(text, max);
    };
    const auto trimCells = [&cut](QList<QPointF>& cells, qsizetype max, const QString& what) {
        if (cells.size() <= max)
            return;
        cut << QStringLiteral("%1 cut to %2 of its %3 cells").arg(what).arg(max).arg(cells.size());
        cells.resize(max);
    };
    trimText(level.title, MAX_TITLE_LENGTH, QStringLiteral("the title"));
    trimText(level.description, MAX_DESCRIPTION_LENGTH, QStringLiteral("the description"));
    for (qsizetype i = 0; i < level.tutorialmessages.size(); ++i) {
        TutorialMsgDef& step = level.tutorialmessages[i];
        const QString name = QStringLiteral("tutorial step %1").arg(i + 1);
        trimText(step.message, MAX_MESSAGE_LENGTH, name);
        trimCells(step.tiles, MAX_STEP_BUBBLES, name + QStringLiteral("'s tile list"));
        trimCells(step.waitForSwapTiles, MAX_STEP_CELLS, name + QStringLiteral("'s swap list"));
        trimCells(step.waitForDragTiles, MAX_STEP_CELLS, name + QStringLiteral("'s drag list"));
    }
    return cut;
}

QList<LevelDef> LevelValidator::playableLevels(const QList<LevelDef>& levels, const QString& collectionName)
{
    // A hostile collection may drop thousands of levels: the log names the first few.
    int logged = 0, unlogged = 0;
    // Called at most once for each level, so the number left unlogged is a number of levels and
    // can be reported as such at the end.
    const auto note = [&](const QString& line) {
        if (logged >= MAX_LOGGED_LEVELS) {
            ++unlogged;
            return;
        }
        ++logged;
        qCWarning(lcLevelCheck).noquote() << QStringLiteral("level collection \"%1\": %2").arg(collectionName, line);
    };

    QList<LevelDef> playable;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        // Trimming works on a copy, which leaves the caller's list as it was.
        LevelDef level = levels[i];
        const QStringList cut = trimToLimits(level);
        // Put together after trimming, so an overlong title reaches the log in its cut form. The
        // first number is the place in the list counted from 1, the last one the level's own
        // index.
        const QString which = QStringLiteral("level %1 (\"%2\", index %3)").arg(i + 1).arg(level.title).arg(level.index);
        QString reason;
        if (!isPlayable(level, &reason)) {
            note(QStringLiteral("dropped ") + which + QStringLiteral(": ") + reason);
            continue;
        }
        // Cuts are logged just for levels that stay; a dropped level is logged with its reason
        // alone.
        if (!cut.isEmpty())
            note(which + QStringLiteral(": ") + cut.join(QStringLiteral("; ")));
        playable.append(std::move(level));
    }
    if (unlogged > 0)
        qCWarning(lcLevelCheck).noquote()
            << QStringLiteral("level collection \"%1\": %2 more levels dropped or cut").arg(collectionName).arg(unlogged);
    return playable;
}

// The result is empty both when the text cannot be parsed and when no level is playable; the log
// line tells the two apart.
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
        << QStringLiteral("level collection \"%1\" cannot be read: %2").arg(collectionName, error);
    return false;
}

std::optional<QList<LevelDef>> LevelValidator::checkedCollection(const QList<LevelDef>& read, const QString& collectionName)
{
    QList<LevelDef> levels = playableLevels(read, collectionName);
    // Turning an empty list into nullopt means that a returned list holds at least one level.
    if (levels.isEmpty()) {
        qCWarning(lcLevelCheck).noquote()
            << QStringLiteral("level collection \"%1\" has no playable level").arg(collectionName);
        return std::nullopt;
    }
    return levels;
}

} // namespace flumora
