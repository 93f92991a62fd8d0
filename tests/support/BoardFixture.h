#pragma once
#include "flumora/display/entities/Tile.h"
#include "flumora/level/LevelModel.h"
#include "runtime/Event.h"
#include "runtime/Sprite.h"
#include "support/UiStageFixture.h"
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

namespace testsupport {

// For tests that drive a level or a match controller without a play view: the game's UI layers
// and UI manager on a stage (UiStageFixture), and a level built as the application builds one (the model, its controller, the level read in) with its board drawn as the play views
// draw it, in cells of CELL pixels from the stage's top left, every tile registered with the
// controller. The controller is shut down and the board taken away at the end of the test.
template <class Controller>
class BoardFixture : public UiStageFixture {
protected:
    static constexpr double CELL = 64;

    void TearDown() override
    {
        clearBoard();
        UiStageFixture::TearDown();
    }

    // The level built and its board drawn; the board of an earlier level goes first.
    void buildBoard(const flumora::LevelDef& level)
    {
        clearBoard();
        model = std::make_shared<flumora::LevelModel>();
        controller = std::make_shared<Controller>(model);
        model->loadLevelDef(level);
        board = std::make_shared<runtime::Sprite>();
        stage().addChild(board);
        for (const auto& tile : model->allTiles()) {
            board->addChild(tile);
            tile->setRect(runtime::Rect(0, 0, CELL, CELL));
            tile->setPosition(tile->gridPosition.x() * CELL, tile->gridPosition.y() * CELL);
            controller->registerTile(tile);
        }
    }
    // Shuts the controller down and takes the board away.
    void clearBoard()
    {
        if (controller)
            controller->shutdown();
        if (board)
            stage().removeChild(board.get());
        controller.reset();
        model.reset();
        board.reset();
    }

    // From now on `events` gets the type of each of these events the controller sends, in order.
    void recordEvents(const QStringList& types)
    {
        for (const QString& type : types)
            controller->addEventListener(type, [this](runtime::Event& e) { events.append(e.type()); });
    }
    int count(const QString& type) const { return static_cast<int>(events.count(type)); }

    flumora::TilePtr at(int x, int y) const { return model->getTileByPosition(QPoint(x, y)); }

    std::shared_ptr<runtime::Sprite> board;
    std::shared_ptr<flumora::LevelModel> model;
    std::shared_ptr<Controller> controller;
    QStringList events;
};

} // namespace testsupport
