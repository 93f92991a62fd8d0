// What the player needs to see stays in sight on every shipped campaign level, at the board's
// real cell size: the start and goal signs, the countdown's watch and the HUD's texts cover
// neither one another nor the centres of the source, the drain and the portals; and every
// tutorial bubble stays on the screen and leaves the signs, the step's other bubbles and the
// centres of the tiles its step names (and of the source, drain and portals) uncovered.
#include "support/PlayViewFixture.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/entities/FlowTimer.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/ui/TutorialMessage.h"
#include "flumora/level/xml/LevelValidator.h"
#include <QFile>
#include <sstream>

using namespace playview_test;
using flumora::PieceType;
using flumora::TilePtr;

namespace {

// A labelled rectangle in stage coordinates, so that things from the board, the HUD and the
// tutorial can be compared directly. A centre is a Mark too, with an empty rectangle whose top
// left corner is the point.
struct Mark {
    std::string what;
    runtime::Rect rect;
    // Marks of one group are not held apart from each other: the HUD lays out its own texts.
    int group = 0;
};

std::string describe(const runtime::Rect& r)
{
    std::ostringstream out;
    out << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
    return out.str();
}

std::string cellName(const flumora::Tile& tile)
{
    return tile.type.toStdString() + " " + std::to_string(tile.gridPosition.x()) + "," +
           std::to_string(tile.gridPosition.y());
}

// These tiles must stay in sight on every level, whether or not a tutorial step names them.
bool landmark(const flumora::Tile& tile)
{
    return tile.type == PieceType::SOURCE || tile.type == PieceType::DRAIN || tile.type == PieceType::PORTAL;
}

} // namespace

class BoardLayout : public PlayViewFixture {
protected:
    void SetUp() override
    {
        PlayViewFixture::SetUp();
        stage().setVisibleRect(flumora::AppContext::screenRect());
        QFile file(flumora::AssetLibrary::DefaultLevels.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto loaded = flumora::LevelValidator::loadCollection(file.readAll(), "DefaultLevels");
        ASSERT_TRUE(loaded.has_value());
        levels = *loaded;
        // The exact count keeps the tests from passing on a shortened list of levels.
        ASSERT_EQ(levels.size(), 100);

        // The HUD as it stands over a level in play, with its widest likely numbers.
        hud = std::make_shared<flumora::GameUIOverlay>(std::make_shared<flumora::GameStateModel>(), false,
                                                        flumora::AppContext::uiRect());
        interactiveLayer->addChild(hud);
        hud->scoreCounter()->setScore(999999, 0);
        hud->movesCounter()->setScore(99, 0);
        hud->timeCounter()->setTime(599000, 0);
    }
    void TearDown() override
    {
        hud->shutdown();
        PlayViewFixture::TearDown();
    }
    // Ends the level that build() set up, so that the next one starts without the old view. The
    // HUD sits in the interactive layer and stays across levels.
    void tearDownLevel()
    {
        view->shutdown();
        controller->shutdown();
        gameLayer->removeChild(view.get());
    }

    runtime::Rect onStage(const runtime::DisplayObject& object, const runtime::Rect& local) const
    {
        // The concatenated matrix includes the position and scale of the parents, so the result
        // shows the size the player sees and not the one the object was drawn at.
        return object.concatenatedMatrix().mapRect(local);
    }
    std::vector<Mark> signs() const
    {
        // The marks keep group 0, so a sign is held apart from the other signs as well as from the
        // HUD.
        std::vector<Mark> marks;
        for (const TilePtr& tile : model->allTiles())
            if (tile->attachment())
                marks.push_back({"the sign of the " + cellName(*tile), onStage(*tile, tile->signRect())});
        return marks;
    }
    std::vector<Mark> hudTexts()
    {
        const std::pair<const char*, runtime::DisplayObjectPtr> texts[] = {
            {"\"Score:\"", hud->scoreLabel()}, {"the score", hud->scoreCounter()},
            {"\"Moves:\"", hud->movesLabel()}, {"the moves", hud->movesCounter()},
            {"the par moves", hud->parMovesLabel()}, {"\"Time:\"", hud->timeLabel()},
            {"the time", hud->timeCounter()}, {"the par time", hud->parTimeLabel()}};
        // Bounds are taken against the stage, like the board's marks, and share group 1, which
        // lets the HUD's texts touch one another.
        std::vector<Mark> marks;
        for (const auto& [what, text] : texts)
            marks.push_back({what, text->getBounds(&stage()), 1});
        return marks;
    }
    // Where the centres of the source, drain and portals (and any other tiles given) stand.
    std::vector<Mark> centres(const std::vector<TilePtr>& named = {}) const
    {
        std::vector<Mark> points;
        std::vector<TilePtr> tiles = named;
        for (const TilePtr& tile : model->allTiles())
            if (landmark(*tile))
                tiles.push_back(tile);
        for (const TilePtr& tile : tiles) {
            // Half the width serves for both axes, which takes the tile as square with its origin
            // at the top left: a width of 60 gives the local point (30, 30).
            const double half = tile->rect->width() / 2;
            const runtime::Point c = tile->localToGlobal(runtime::Point(half, half));
            points.push_back({"the centre of the " + cellName(*tile), runtime::Rect(c, c)});
        }
        return points;
    }
    // Compares each pair of marks once, and each mark with each centre. Two marks of group 0 must
    // not meet, nor may a mark of group 0 and one of group 1; two of group 1 are let through. A
    // mark may cover part of a landmark as long as the centre point lies outside it.
    static void expectApart(const std::vector<Mark>& marks, const std::vector<Mark>& centres)
    {
        for (std::size_t i = 0; i < marks.size(); ++i) {
            for (std::size_t j = i + 1; j < marks.size(); ++j)
                EXPECT_FALSE((marks[i].group == 0 || marks[i].group != marks[j].group) &&
                             marks[i].rect.intersects(marks[j].rect))
                    << marks[i].what << " " << describe(marks[i].rect) << " covers " << marks[j].what << " "
                    << describe(marks[j].rect);
            for (const Mark& centre : centres)
                EXPECT_FALSE(marks[i].rect.contains(centre.rect.topLeft()))
                    << marks[i].what << " " << describe(marks[i].rect) << " covers " << centre.what;
        }
    }

    QList<flumora::LevelDef> levels;
    std::shared_ptr<flumora::GameUIOverlay> hud;
};

TEST_F(BoardLayout, SignsCountdownsAndTheHudLeaveEachOtherAndTheLandmarksInSight)
{
    for (const flumora::LevelDef& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.index) + " \"" + level.title.toStdString() + "\"");
        build(level, flumora::DifficultyLevel::MEDIUM);
        // The par values change the HUD's texts, so they are set before hudTexts() measures them.
        hud->setPar(level.parTime, level.parMoves);
        std::vector<Mark> marks = signs();
        for (const Mark& text : hudTexts())
            marks.push_back(text);
        // The source's countdown, then a far portal's: never both at once.
        std::vector<TilePtr> counting;
        for (const TilePtr& tile : model->allTiles())
            if (tile->type == PieceType::SOURCE || tile->type == PieceType::PORTAL)
                counting.push_back(tile);
        // The countdowns are put up one at a time. The shared marks are copied for each, so the
        // watch of the former tile is not in the list when the next one is tested.
        for (const TilePtr& tile : counting) {
            tile->createTimer(tile->type == PieceType::SOURCE ? 3 * level.startDelay : 5, 3);
            std::vector<Mark> withWatch = marks;
            withWatch.push_back({"the countdown on the " + cellName(*tile), onStage(*tile, tile->timerRect())});
            expectApart(withWatch, centres());
            tile->removeTimer();
        }
        tearDownLevel();
    }
}

TEST_F(BoardLayout, TutorialBubblesLeaveWhatTheirStepNamesInSight)
{
    // Counts the steps checked, since a loop that finds no tutorial would otherwise pass without
    // testing anything.
    int steps = 0;
    for (const flumora::LevelDef& level : levels) {
        if (level.tutorialmessages.isEmpty())
            continue;
        build(level, flumora::DifficultyLevel::MEDIUM);
        const std::vector<Mark> signMarks = signs();
        for (qsizetype s = 0; s < level.tutorialmessages.size(); ++s) {
            const flumora::TutorialMsgDef& step = level.tutorialmessages[s];
            SCOPED_TRACE("level " + std::to_string(level.index) + " step " + std::to_string(s + 1) + " \"" +
                         step.message.toStdString() + "\"");
            // Keeps one entry per cell in the step's order, which the bubble count below relies
            // on.
            const auto resolve = [&](const QList<QPointF>& cells) {
                std::vector<TilePtr> tiles;
                for (const QPointF& cell : cells)
                    tiles.push_back(model->getTileByPosition(cell));
                return tiles;
            };
            const std::vector<TilePtr> tiles = resolve(step.tiles);
            const std::vector<TilePtr> swaps = resolve(step.waitForSwapTiles);
            const std::vector<TilePtr> drags = resolve(step.waitForDragTiles);
            const TilePtr select = step.waitForSelectTile ? model->getTileByPosition(*step.waitForSelectTile) : nullptr;
            auto message = std::make_shared<flumora::TutorialMessage>(step.message, tiles, swaps, drags, select);
            view->addChild(message);
            ASSERT_EQ(message->bubbles().size(), tiles.size());

            std::vector<TilePtr> named = tiles;
            named.insert(named.end(), swaps.begin(), swaps.end());
            named.insert(named.end(), drags.begin(), drags.end());
            // centres() dereferences its tiles, so a step without a tile to select adds nothing.
            if (select)
                named.push_back(select);
            std::vector<Mark> marks = signMarks;
            // The bubbles grow in from nothing: their boxes are taken as they stand once grown.
            for (const auto& bubble : message->bubbles()) {
                // The bubble's position is added by hand and only the message's matrix is applied.
                // Going through the bubble's own matrix would bring in its scale, which is still
                // near nothing at this moment.
                const runtime::Rect box = message->concatenatedMatrix().mapRect(
                    bubble->boxRect().translated(bubble->x(), bubble->y()));
                EXPECT_TRUE(stage().visibleRect().contains(box)) << "the bubble " << describe(box) << " leaves the screen";
                marks.push_back({"the bubble", box});
            }
            // The signs stand apart already (the test above); here the bubbles.
            for (std::size_t i = signMarks.size(); i < marks.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j)
                    expectApart({marks[j], marks[i]}, {});
                // A single mark makes no pairs, so this call tests the centres only.
                expectApart({marks[i]}, centres(named));
            }
            message->shutdown();
            view->removeChild(message.get());
            ++steps;
        }
        tearDownLevel();
    }
    EXPECT_GT(steps, 20);
}
