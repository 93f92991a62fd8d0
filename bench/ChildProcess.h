#pragma once
// What the benchmarks that start the game afresh share: each measured run is this same program
// started again with a flag, in a process of its own (so every picture and cache is made as at a
// player's first start), which prints its figures on one line.
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/Preloader.h"
#include "runtime/Random.h"
#include "runtime/Stage.h"
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace bench {

// The offscreen screen and the silent sound driver, unless the caller chose others.
inline void headlessDefaults()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
}

// Runs this program with `argument` and reads the numbers it prints; none when it did not end
// well within five minutes.
inline std::optional<QVector<double>> figuresOfChild(const QString& argument)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {argument});
    if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    QVector<double> figures;
    for (const QByteArray& field : child.readAllStandardOutput().simplified().split(' '))
        figures.append(field.toDouble());
    return figures;
}

// A stage with the preloader on it, which makes the game object on its first frame, as the game
// starts (the random source seeded, so that runs compare).
inline std::shared_ptr<runtime::Stage> stageWithPreloader()
{
    flumora::Application::resetForTests();
    runtime::Random::seed(12345);
    auto stage = std::make_shared<runtime::Stage>(800, 600);
    stage->setVisibleRect(flumora::AppContext::screenRect());
    stage->setFrameRate(30);
    stage->addChild(std::make_shared<flumora::Preloader>([] {
        return std::static_pointer_cast<runtime::DisplayObject>(std::make_shared<flumora::Application>());
    }));
    return stage;
}

} // namespace bench
