// The game full screen on a 1280 × 800 screen: the stage shows 1.25 times larger (1280 × 750,
// letterboxed) and its pictures are made at that scale. Played twice from the same start, once
// with pictures of a pixel a unit (the native window's) and once at the full screen's scale, the
// title and the level look the same but sharper, and the game plays through the level as well.
#include "support/ApplicationHarness.h"
#include "flumora/AppContext.h"
#include "support/RepaintCheck.h"
#include "support/Screenshot.h"
#include "support/Sharpness.h"
#include <QPainter>

using namespace apptest;

namespace {

constexpr double kFullScreenScale = 1.25; // 1280 × 800: 1280 / 1024 across, 750 of 800 down
const QSize kScreen(1280, 800);
const QSize kView(1280, 750);

class FullScreenScale : public ApplicationHarness {
protected:
    // The screen as the full-screen window shows it: the stage's screen rectangle at 1280 × 750
    // between black bars.
    QImage screen() const
    {
        QImage shot(kScreen, QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::black);
        QPainter painter(&shot);
        stage().render(painter, flumora::AppContext::screenRect(), QRectF(QPointF(0, 25), QSizeF(kView)));
        return shot;
    }

    struct Shots {
        QImage title, level;
    };

    // From the start to a won first level with pictures made at `scale` (set as the window does
    // once full screen has settled: after the splash's pictures were made).
    Shots play(double scale)
    {
        Shots shots;
        launch();
        stage().setOutputScale(scale);
        EXPECT_TRUE(advanceUntil([&] { return app().titleScreen() && !app().titleScreen()->waitProfileLatched(); }));
        advance(1500);
        shots.title = screen();
        const flumora::TextButton* start = standingMenuButton(QStringLiteral("start game"));
        EXPECT_TRUE(start);
        if (start) {
            EXPECT_DOUBLE_EQ(start->sheet()->scale(), scale) << "the menu is baked at the window's scale";
        }

        startNewGame();
        EXPECT_TRUE(waitForLevelStart());
        EXPECT_TRUE(answerTutorial());
        // Painted only where it changes, as the window paints, while the liquid runs.
        testsupport::RepaintCheck check(stage(), flumora::AppContext::screenRect(), kView);
        int differing = 0;
        for (int i = 0; i < 90 && app().levelModel()->pipesFilled < 2; ++i) {
            stage().runFrame();
            check.paintChanges();
            if (i % 10 == 0)
                differing += check.paintAndCompare(QStringLiteral("fullscreen-repaint-%1").arg(i));
        }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(advanceUntil([&] { return app().levelModel()->pipesFilled >= 2; }, 60000));
        shots.level = screen();
        EXPECT_TRUE(advanceUntil([&] { return app().summaryScreen()->parent() != nullptr; }, 90000))
            << "the level is won";
        shutdownRun();
        removeStore();
        return shots;
    }
};

} // namespace

TEST_F(FullScreenScale, TheTitleAndALevelAreAsSharpAsInTheNativeWindow)
{
    const Shots soft = play(1);
    const Shots sharp = play(kFullScreenScale);
    using testsupport::Screenshot;
    EXPECT_FALSE(Screenshot::save(soft.title, "fullscreen-title-before").isEmpty());
    EXPECT_FALSE(Screenshot::save(sharp.title, "fullscreen-title-after").isEmpty());
    EXPECT_FALSE(Screenshot::save(soft.level, "fullscreen-level-before").isEmpty());
    EXPECT_FALSE(Screenshot::save(sharp.level, "fullscreen-level-after").isEmpty());

    // The same frames, the same layout: what differs is only how fine the pictures are.
    struct Area {
        const char* what;
        QRect box; // on the 1280 × 800 screen
        QImage Shots::*shot;
    } const areas[] = {
        {"the title's menu", QRect(565, 385, 300, 185), &Shots::title},
        {"the title lettering", QRect(250, 100, 770, 180), &Shots::title},
        {"the credits line", QRect(170, 720, 630, 35), &Shots::title},
        {"the board", QRect(440, 260, 440, 460), &Shots::level},
        {"the HUD buttons", QRect(0, 690, 200, 80), &Shots::level},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.what);
        const double before = testsupport::edgeEnergy(soft.*a.shot, a.box),
                     after = testsupport::edgeEnergy(sharp.*a.shot, a.box);
        EXPECT_GT(after, 1.25 * before) << before << " → " << after;
    }
}
