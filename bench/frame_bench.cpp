// One display frame of a busy play screen: the frame's update (stage.runFrame) and drawing the
// whole stage into a 1024 × 600 picture; and frames as the window draws them, repainting only
// what changed: a still frame, a frame where only a credits ticker moved, and a colour fade.
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Event.h"
#include "runtime/Filters.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace runtime;

namespace {

// A 128 × 128 tile layer: a soft disc or a band, partly transparent.
BitmapDataPtr layerPicture(int kind)
{
    auto bd = std::make_shared<BitmapData>(128, 128, true, 0);
    QPainter p(&bd->imageToDrawInto());
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case 0: { // the cell's background
        QRadialGradient g(64, 64, 90);
        g.setColorAt(0, QColor(70, 90, 140));
        g.setColorAt(1, QColor(20, 30, 60));
        p.fillRect(0, 0, 128, 128, g);
        break;
    }
    case 1: // the glass
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 220, 0, 180));
        p.drawRoundedRect(QRectF(0, 40, 128, 48), 12, 12);
        break;
    default: // the liquid
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 240, 20, 220));
        p.drawRect(QRectF(0, 52, 80, 24));
        break;
    }
    return bd;
}

struct Scene {
    Stage stage{1024, 600};
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<std::shared_ptr<Sprite>> tiles;
    bool turningTiles;

    explicit Scene(bool turning) : turningTiles(turning)
    {
        stage.setColor(0x101830);
        const BitmapDataPtr layers[3] = {layerPicture(0), layerPicture(1), layerPicture(2)};
        const double cell = 70, scale = cell / 128.0;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 7; ++col) {
                auto tile = std::make_shared<Sprite>();
                tile->setPosition(260 + col * cell + cell / 2, 40 + row * cell + cell / 2);
                tile->setRotation(90 * ((row + col) % 4));
                for (const auto& layer : layers) {
                    auto bmp = std::make_shared<Bitmap>(layer, true, true);
                    bmp->setScale(scale);
                    bmp->setPosition(-cell / 2, -cell / 2);
                    tile->addChild(bmp);
                }
                stage.addChild(tile);
                tiles.push_back(tile);
            }
        for (int i = 0; i < 60; ++i) {
            auto s = std::make_shared<Sprite>();
            s->graphics().beginFill(0xFFD040 + i * 0x010203, 0.8);
            s->graphics().drawCircle(0, 0, 4 + i % 5);
            s->graphics().endFill();
            s->setPosition(20 + (i * 97) % 980, 20 + (i * 53) % 560);
            stage.addChild(s);
            sprites.push_back(s);
        }
        // Moving sparks (and, when asked, turning tiles): the frame's own work.
        stage.addEventListener(Event::ENTER_FRAME, [this](Event&) {
            if (turningTiles)
                for (auto& t : tiles)
                    t->setRotation(t->rotation() + 1);
            for (size_t i = 0; i < sprites.size(); ++i) {
                auto& s = sprites[i];
                s->setX(std::fmod(s->x() + 1.5 + i % 3, 1000.0));
                s->setRotation(s->rotation() + 3);
            }
        });
        for (int i = 0; i < 10; ++i) {
            auto tf = std::make_shared<TextField>();
            tf->setAutoSize(TextField::AutoSize::Left);
            tf->setHtmlText(QStringLiteral("<p align='left'><font face='Liberation Sans' size='20' color='#FFFFFF'><b>Score</b> %1</font></p>")
                                .arg(12345 * (i + 1)));
            tf->setPosition(20 + (i % 2) * 120, 60 + i * 40);
            stage.addChild(tf);
        }
        auto glowing = std::make_shared<Sprite>();
        glowing->graphics().beginFill(0xFFFFFF);
        glowing->graphics().drawRoundRect(0, 0, 120, 40, 12);
        glowing->graphics().endFill();
        glowing->setPosition(860, 500);
        glowing->setFilters({std::make_shared<GlowFilter>(0x050D2B, 1, 8, 8, 16, 1)});
        stage.addChild(glowing);
    }
};

// Argument 0: a still board (the usual case: still pictures are blitted from resampled copies);
// 1: every tile turns every frame (each picture resampled every frame); 2: the still board drawn
// into a 1920 × 1125 window picture, as on a full-HD screen.
void BM_PlayScreenFrame(benchmark::State& state)
{
    Scene scene(state.range(0) == 1);
    const QSize size = state.range(0) == 2 ? QSize(1920, 1125) : QSize(1024, 600);
    for (auto _ : state) {
        scene.stage.runFrame();
        QImage frame = scene.stage.renderToImage(Rect(0, 0, 1024, 600), size);
        benchmark::DoNotOptimize(frame.constBits());
    }
    static const char* labels[] = {"still board", "turning tiles", "still board, 1920x1125"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_PlayScreenFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The play screen with a title-like credits ticker (a strip scrolled through its scroll rectangle
// inside a tinted layer) and a full-screen backdrop that can fade.
struct WindowScene : Scene {
    std::shared_ptr<Sprite> backdrop;
    std::shared_ptr<Bitmap> ticker;
    QImage window{1024, 600, QImage::Format_ARGB32_Premultiplied};
    const Rect area{0, 0, 1024, 600};
    const QRectF target{0, 0, 1024, 600};

    WindowScene() : Scene(false)
    {
        stage.removeEventListeners(Event::ENTER_FRAME); // nothing moves unless a benchmark moves it
        backdrop = std::make_shared<Sprite>();
        auto sky = std::make_shared<BitmapData>(1024, 600, false, 0xFF203060);
        {
            QPainter p(&sky->imageToDrawInto());
            QRadialGradient g(512, 700, 800);
            g.setColorAt(0, QColor(90, 120, 200));
            g.setColorAt(1, QColor(10, 20, 50));
            p.fillRect(0, 0, 1024, 600, g);
        }
        backdrop->addChild(std::make_shared<Bitmap>(sky));
        auto text = std::make_shared<BitmapData>(3000, 30, true, 0);
        {
            QPainter p(&text->imageToDrawInto());
            p.setPen(Qt::white);
            p.setFont(QFont(QStringLiteral("Liberation Sans"), 16, QFont::Bold));
            for (int x = 0; x < 3000; x += 250)
                p.drawText(x, 22, QStringLiteral("Credits and thanks"));
        }
        ticker = std::make_shared<Bitmap>(text, true, true);
        ticker->setScrollRect(Rect(0, 0, 500, 30));
        ticker->setPosition(225, 540);
        backdrop->addChild(ticker);
        backdrop->setColorTransform(ColorTransform::tint(0x000000, 0.1));
        stage.addChildAt(backdrop, 0);
        frame(); // the first paint is a full one
    }
    // One frame as the window runs it: update, then repaint only what changed.
    void frame()
    {
        stage.runFrame();
        const QRegion changed = stage.takeChangedRegion(area, target);
        if (!changed.isEmpty()) {
            QPainter p(&window);
            stage.render(p, area, target, changed);
        }
    }
};

// Argument 0: a still frame (nothing changed: nothing is painted); 1: only the ticker moved by a
// pixel; 2: the backdrop's colour fade moved on (the whole screen, through the tinted layer).
// Argument 3 repeats 2 drawing the whole stage, as the window did before it repainted changes.
void BM_WindowFrame(benchmark::State& state)
{
    WindowScene scene;
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (state.range(0) == 1) {
            Rect r = *scene.ticker->scrollRect();
            r.translate(1, 0);
            if (r.right() > 3000)
                r.moveLeft(0);
            scene.ticker->setScrollRect(r);
        } else if (state.range(0) >= 2) {
            scene.backdrop->setColorTransform(ColorTransform::tint(0x000000, 0.1 + 0.5 * (step % 40) / 40.0));
        }
        if (state.range(0) == 3) {
            scene.stage.runFrame();
            QImage frame = scene.stage.renderToImage(scene.area, QSize(1024, 600));
            benchmark::DoNotOptimize(frame.constBits());
        } else {
            scene.frame();
        }
        benchmark::DoNotOptimize(scene.window.constBits());
    }
    static const char* labels[] = {"still frame", "only the ticker moved", "fade frame", "fade frame, whole stage drawn"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
