/*
 * Builds pieces through GamePieceFactory and checks what comes back: the concrete class, the
 * attached sign, and how a blocker and a portal react to later calls. The fixture supplies the
 * clock, frames() running whole frames and advance() letting milliseconds pass, so checks made
 * after either see the outcome of animation as well as of the call itself.
 */
#include "flumora/display/entities/BlockerPiece.h"
#include "flumora/display/entities/DrainPiece.h"
#include "flumora/display/entities/FrozenPipePiece.h"
#include "flumora/display/entities/GamePieceFactory.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/PortalPiece.h"
#include "flumora/display/entities/Side.h"
#include "flumora/display/entities/SourcePiece.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "flumora/events/FillEvent.h"
#include "flumora/utils/FilteredBitmapData.h"
#include "support/StageFixture.h"
#include <typeinfo>

using namespace flumora;

namespace {

class GamePieceFactoryTest : public testsupport::StageFixture {};

TEST_F(GamePieceFactoryTest, MakesThePieceOfEachType)
{
    struct Case {
        QString type, shape;
        // A type_info cannot be copied, so the table keeps references; the objects that typeid
        // yields live until the program ends.
        const std::type_info& made;
    };
    // The "Teapot" row pins the fallback: an unknown type gives a plain PipePiece that still
    // carries the unknown name in its type field.
    const Case cases[] = {
        {PieceType::DRAIN, PieceShape::SPIGOT, typeid(DrainPiece)},
        {PieceType::PORTAL, PieceShape::SPIGOT, typeid(PortalPiece)},
        {PieceType::BLOCKER, PieceShape::BLOCK, typeid(BlockerPiece)},
        {PieceType::SOURCE, PieceShape::SPIGOT, typeid(SourcePiece)},
        {PieceType::FROZEN_PIPE, PieceShape::ELBOW, typeid(FrozenPipePiece)},
        {PieceType::PIPE, PieceShape::CROSS, typeid(PipePiece)},
        {QStringLiteral("Teapot"), PieceShape::STRAIGHT, typeid(PipePiece)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        auto piece = GamePieceFactory::createGamePiece(c.type, c.shape);
        ASSERT_TRUE(piece);
        // Compares the exact dynamic class, so a subclass returned where PipePiece is expected
        // fails here, although a dynamic cast would accept it.
        EXPECT_EQ(typeid(*piece), c.made);
        EXPECT_GT(piece->numChildren(), 0) << "initialised";
        if (auto pipe = std::dynamic_pointer_cast<PipePiece>(piece)) {
            EXPECT_EQ(pipe->type.toStdString(), c.type.toStdString());
            EXPECT_EQ(pipe->shape.toStdString(), c.shape.toStdString());
        }
    }
}

TEST_F(GamePieceFactoryTest, OnlySourcesAndDrainsHaveSigns)
{
    struct Case {
        QString type;
        bool sign;
        double x, y;
    };
    // Rows without a sign carry 0, 0 only to fill the struct; the position is compared only when a
    // sign exists.
    for (const Case& c : {Case{PieceType::SOURCE, true, 59, -19}, Case{PieceType::DRAIN, true, -36, -33},
                          Case{PieceType::PIPE, false, 0, 0}, Case{PieceType::PORTAL, false, 0, 0},
                          Case{PieceType::BLOCKER, false, 0, 0}}) {
        SCOPED_TRACE(c.type.toStdString());
        auto sign = GamePieceFactory::createGamePiece(c.type, PieceShape::SPIGOT)->getAttachment();
        EXPECT_EQ(bool(sign), c.sign);
        if (sign) {
            EXPECT_EQ(sign->x(), c.x);
            EXPECT_EQ(sign->y(), c.y);
        }
    }
}

TEST_F(GamePieceFactoryTest, ABlockerTakesNoLiquidAndNoHighlight)
{
    auto blocker = GamePieceFactory::createGamePiece(PieceType::BLOCKER, PieceShape::BLOCK);
    int completions = 0;
    blocker->addEventListener(FillEvent::FILL_COMPLETE, [&](runtime::Event&) { ++completions; });
    blocker->setPipeColor(&Color::RED);
    blocker->startFilling(Side::UP, Side::DOWN, 120);
    blocker->hilightPath(Side::UP, Side::DOWN, 1);
    // Ample time for a fill to show itself: a plain pipe at speed 120 completes on frame 8 at 30
    // fps and on frame 15 at 60 fps.
    frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(blocker->pathDisplay());
    EXPECT_EQ(blocker->numChildren(), 1);
    blocker->shutdown();
    EXPECT_EQ(blocker->numChildren(), 0);
}

TEST_F(GamePieceFactoryTest, APortalDiscSpinsAndSettlesSmaller)
{
    auto portal = std::static_pointer_cast<PortalPiece>(GamePieceFactory::createGamePiece(PieceType::PORTAL, PieceShape::SPIGOT));
    const auto& disc = portal->portalSprite();
    ASSERT_TRUE(disc);
    // The holder stands at the middle of the 128-pixel cell and its picture is shifted back by
    // half a cell, so spin and shrink happen about the centre.
    EXPECT_EQ(disc->x(), 64);
    EXPECT_EQ(disc->disc()->x(), -64);
    frames(10);
    // Two degrees a frame, ten frames.
    EXPECT_DOUBLE_EQ(disc->rotation(), 20);
    advance(2100);
    EXPECT_DOUBLE_EQ(disc->scaleX(), 0.9);
    portal->setSecondaryColor(&Color::ORANGE);
    EXPECT_EQ(disc->disc()->bitmapData(), Color::ORANGE.getBitmapWithColorFilter(AssetLibrary::YellowPortalBitmap));
}

} // namespace
