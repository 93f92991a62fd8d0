// The shipped level collections played through the real controller: every level is read from the
// embedded files by the game's reader and validator, and the level tool's recorded solution of
// each one, made move by move as the play view makes them, leads the liquid to the drain.
#include "flumora/DifficultyLevel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/xml/LevelValidator.h"
#include "support/BoardFixture.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <map>
#include <optional>

using flumora::DifficultyLevel;
using flumora::GameEvent;
using flumora::LevelController;
using flumora::LevelDef;
using flumora::LevelModel;
using flumora::TilePtr;
using flumora::TutorialEvent;
using flumora::TutorialMsgDef;

namespace {

struct RecordedMove {
    bool isSwap = false;
    QPoint a; // x = column, y = row
    QPoint b;
};

struct RecordedSolution {
    QString title;
    int parMoves = 0;
    int parPipes = 0;
    int gateTurns = 0;
    std::vector<RecordedMove> moves;
};

// The tool's record, by level file and level index.
using SolutionBook = std::map<QString, std::map<unsigned, RecordedSolution>>;

QPoint cellAt(const QJsonValue& rowCol)
{
    const QJsonArray a = rowCol.toArray();
    return QPoint(a.at(1).toInt(-1), a.at(0).toInt(-1));
}

SolutionBook readSolutions(QString* error)
{
    QFile file(QStringLiteral(FLUMORA_SOURCE_DIR "/tools/levelsmith/solutions.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot open " + file.fileName();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        *error = parseError.errorString();
        return {};
    }
    SolutionBook book;
    for (const QJsonValue& c : doc.object().value("collections").toArray()) {
        auto& levels = book[c.toObject().value("file").toString()];
        for (const QJsonValue& l : c.toObject().value("levels").toArray()) {
            const QJsonObject o = l.toObject();
            RecordedSolution s;
            s.title = o.value("title").toString();
            s.parMoves = o.value("parMoves").toInt(-1);
            s.parPipes = o.value("parPipes").toInt(-1);
            s.gateTurns = o.value("gateTurns").toInt(-1);
            for (const QJsonValue& m : o.value("moves").toArray()) {
                const QJsonObject mo = m.toObject();
                RecordedMove move;
                move.isSwap = mo.value("type").toString() == "swap";
                if (move.isSwap) {
                    move.a = cellAt(mo.value("a"));
                    move.b = cellAt(mo.value("b"));
                } else {
                    move.a = QPoint(mo.value("col").toInt(-1), mo.value("row").toInt(-1));
                }
                s.moves.push_back(move);
            }
            levels[static_cast<unsigned>(o.value("index").toInt(-1))] = s;
        }
    }
    return book;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Collection {
    const vozevozeruvu::Asset* asset;
    QString file;
    qsizetype minLevels;
    qsizetype maxLevels;
};

std::vector<Collection> collections()
{
    return {{&flumora::AssetLibrary::DefaultLevels, "DefaultLevels.xml", 100, 100},
            {&flumora::AssetLibrary::FallBackLotdLevels, "FallBackLotdLevels.xml", 6, 10}};
}

} // namespace

class CampaignLevels : public testsupport::BoardFixture<LevelController> {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        QString error;
        book = readSolutions(&error);
        ASSERT_FALSE(book.empty()) << error.toStdString();
    }

    // Reads an embedded collection with the game's loader; fails the test when it does not load.
    QList<LevelDef> load(const Collection& c)
    {
        const QByteArray embedded = readFile(c.asset->path);
        EXPECT_FALSE(embedded.isEmpty()) << "not embedded: " << c.asset->path.toStdString();
        // The game carries the files as they stand in the source tree.
        EXPECT_EQ(embedded, readFile(QStringLiteral(FLUMORA_SOURCE_DIR "/assets/levels/") + c.file))
            << c.file.toStdString();
        const auto levels = flumora::LevelValidator::loadCollection(embedded, c.asset->name);
        EXPECT_TRUE(levels.has_value()) << c.file.toStdString();
        return levels.value_or(QList<LevelDef>());
    }

    const RecordedSolution* solutionOf(const Collection& c, const LevelDef& level) const
    {
        auto file = book.find(c.file);
        if (file == book.end())
            return nullptr;
        auto found = file->second.find(level.index);
        return found == file->second.end() ? nullptr : &found->second;
    }

    // Builds the level as the shell does (model, controller, the tiles drawn and registered, then
    // the difficulty) on easy, where the liquid waits for fast-forward, and starts it.
    void startLevel(const LevelDef& level)
    {
        buildBoard(level);
        model->setDifficultyLevel(DifficultyLevel::EASY);
        won = failed = false;
        winMoves = winPipes = -1;
        shownSteps = 0;
        controller->on<GameEvent>(GameEvent::LEVEL_WIN, [this](GameEvent& e) {
            won = true;
            winMoves = e.levelMoves;
            winPipes = e.pipesFilled;
        });
        controller->addEventListener(GameEvent::LEVEL_FAIL, [this](runtime::Event&) { failed = true; });
        controller->addEventListener(TutorialEvent::TUTORIAL_MESSAGE, [this](runtime::Event&) { ++shownSteps; });
        controller->startLevel();
    }

    TilePtr at(QPoint p) const { return model->getTileByPosition(p); }

    bool runUntil(const std::function<bool()>& done, double limitMs)
    {
        const double end = stage().now() + limitMs;
        while (!done()) {
            if (stage().now() >= end)
                return false;
            stage().runFrame();
            // Effects never end on the manual clock; free their channels as the frames go.
            vozevozeruvu::SoundManager::getInstance().stopAllSounds();
        }
        return true;
    }

    // Lets the running swap or turn end; false when it never does.
    bool settle() { return runUntil([this] { return model->swappingTiles.empty(); }, 2000); }

    enum class Route { Drag, TwoTouches };

    // One recorded move as the play view makes it: a click turns, a swap is a drag or two clicks.
    // True when the controller took it as one move.
    bool play(const RecordedMove& move, Route route)
    {
        const int before = model->movesExecuted;
        const TilePtr a = at(move.a);
        if (!a)
            return false;
        if (!move.isSwap) {
            controller->onTileSelected(a);
        } else {
            const TilePtr b = at(move.b);
            if (!b)
                return false;
            if (route == Route::Drag) {
                controller->onTileSwapRequest(a, b);
            } else {
                controller->onTileSelected(a);
                controller->onTileSelected(b);
            }
        }
        return settle() && model->movesExecuted == before + 1;
    }

    // Fast-forward, then frames until the level is won or lost.
    bool flowToTheEnd()
    {
        controller->fastForward();
        const bool ended = runUntil([this] { return won || failed; }, 60000);
        // Let the gates' turns of the magic pipes end; each counts as a move.
        runUntil([] { return false; }, 500);
        return ended;
    }

    SolutionBook book;
    bool won = false;
    bool failed = false;
    int winMoves = -1;
    int winPipes = -1;
    int shownSteps = 0;
};

TEST_F(CampaignLevels, EveryLevelIsWonByItsRecordedSolutionAndLostWithoutIt)
{
    for (const Collection& c : collections()) {
        const QList<LevelDef> levels = load(c);
        EXPECT_GE(levels.size(), c.minLevels) << c.file.toStdString();
        EXPECT_LE(levels.size(), c.maxLevels) << c.file.toStdString();
        EXPECT_EQ(book[c.file].size(), static_cast<std::size_t>(levels.size())) << c.file.toStdString();

        int swapsPlayed = 0;
        // One level; an assertion ends only its own level.
        const auto check = [&](const LevelDef& level) {
            const RecordedSolution* solution = solutionOf(c, level);
            ASSERT_NE(solution, nullptr);
            EXPECT_EQ(solution->title, level.title);
            EXPECT_EQ(static_cast<int>(solution->moves.size()), level.parMoves);
            EXPECT_EQ(solution->parMoves, level.parMoves);
            EXPECT_EQ(solution->parPipes, level.parPipes);

            // Untouched, the liquid never reaches the drain.
            startLevel(level);
            controller->skipTutorial();
            ASSERT_TRUE(flowToTheEnd());
            EXPECT_FALSE(won);
            EXPECT_TRUE(failed);
            EXPECT_FALSE(model->getDrainTile()->hasFilled);

            // With the recorded moves it does, and the fills are the par.
            startLevel(level);
            controller->skipTutorial();
            for (std::size_t i = 0; i < solution->moves.size(); ++i) {
                const RecordedMove& move = solution->moves[i];
                // Both swap routes of the play view, taking turns.
                const Route route = swapsPlayed++ % 2 ? Route::TwoTouches : Route::Drag;
                ASSERT_TRUE(play(move, route)) << "move " << i << " was not taken";
            }
            ASSERT_TRUE(flowToTheEnd());
            EXPECT_TRUE(won);
            EXPECT_FALSE(failed);
            EXPECT_EQ(winPipes, level.parPipes);
            // The gates' turns of the magic pipes count as moves as well.
            EXPECT_EQ(model->movesExecuted, level.parMoves + solution->gateTurns);
            EXPECT_LE(winMoves, model->movesExecuted);
        };
        for (const LevelDef& level : levels) {
            SCOPED_TRACE(c.file.toStdString() + " level " + std::to_string(level.index) + " \"" +
                         level.title.toStdString() + "\"");
            check(level);
        }
    }
}

// A teaching level waits for the moves it names; the recorded solution must be able to give them,
// in its order, or a new player following the bubbles could be stuck or misled.
TEST_F(CampaignLevels, TutorialsAreAnsweredByTheRecordedSolution)
{
    const Collection campaign = collections().front();
    int waitingSteps = 0;
    const auto check = [&](const LevelDef& level) {
        const RecordedSolution* solution = solutionOf(campaign, level);
        ASSERT_NE(solution, nullptr);
        startLevel(level);

        std::size_t next = 0;               // the next recorded move
        std::optional<QPoint> secondTouch; // a two-touch swap half made
        while (!model->isStarted) {
            const int step = shownSteps;
            ASSERT_GE(step, 1);
            const TutorialMsgDef& msg = level.tutorialmessages[step - 1];
            const bool waits = !msg.waitForSwapTiles.isEmpty() || msg.waitForSelectTile ||
                               !msg.waitForDragTiles.isEmpty();
            if (!waits) {
                ASSERT_FALSE(secondTouch) << "step " << step << " interrupts a two-touch swap";
                controller->showNextTutorial();
                continue;
            }
            ++waitingSteps;
            if (secondTouch) {
                ASSERT_FALSE(msg.waitForSelectTile) << "step " << step;
                controller->onTileSelected(at(*secondTouch));
                secondTouch.reset();
                ASSERT_TRUE(settle());
            } else {
                ASSERT_LT(next, solution->moves.size()) << "step " << step << " asks for more moves than the solution has";
                const RecordedMove& move = solution->moves[next++];
                if (msg.waitForSelectTile) {
                    // The first touch of a two-touch swap, on the cell the step names.
                    ASSERT_TRUE(move.isSwap) << "step " << step;
                    const QPoint named = msg.waitForSelectTile->toPoint();
                    ASSERT_TRUE(named == move.a || named == move.b) << "step " << step;
                    controller->onTileSelected(at(named));
                    secondTouch = named == move.a ? move.b : move.a;
                } else {
                    ASSERT_TRUE(play(move, msg.waitForDragTiles.isEmpty() ? Route::TwoTouches : Route::Drag))
                        << "step " << step;
                }
            }
            ASSERT_TRUE(shownSteps > step || model->isStarted) << "step " << step << " did not move on after its move";
        }
        for (; next < solution->moves.size(); ++next)
            ASSERT_TRUE(play(solution->moves[next], Route::TwoTouches)) << "move " << next;
        ASSERT_TRUE(flowToTheEnd());
        EXPECT_TRUE(won);
    };
    for (const LevelDef& level : load(campaign)) {
        if (level.tutorialmessages.isEmpty())
            continue;
        SCOPED_TRACE("level " + std::to_string(level.index) + " \"" + level.title.toStdString() + "\"");
        check(level);
    }
    EXPECT_GT(waitingSteps, 0) << "no teaching level waits for a move";
}
