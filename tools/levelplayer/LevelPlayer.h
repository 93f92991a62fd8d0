#pragma once
#include "flumora/level/LevelDef.h"
#include "runtime/Stage.h"
#include "runtime/Sprite.h"
#include <QString>
#include <functional>
#include <memory>

namespace flumora {
class BackgroundLayer;
class GameStateModel;
class GameUIOverlay;
class LevelController;
class LevelModel;
class LevelView;
} // namespace flumora

namespace levelplayer {

// One level played the way the campaign plays it: the background of the level, the play view
// popping in, the controller started when it stands, the HUD with the level's par values, the
// score and moves counted into a progress model, the fast-forward hint and the skip button of the
// tutorial. A failure replays the level after the tiles have fallen; so does a win, after the
// result has been printed. Keys: P pauses and resumes, R restarts, F fast-forwards, S skips the
// tutorial.
class LevelPlayer {
public:
    struct Options {
        QString difficulty;
        // The level's place in its file (the play order), for the fast-forward hint's rule.
        int position = 0;
        double showDelay = 0.5;
        bool colorBlind = false;
        bool skipTutorial = false;
    };

    LevelPlayer(std::shared_ptr<runtime::Stage> stage, flumora::LevelDef level, Options options);
    ~LevelPlayer();

    void start();
    void restart();
    void togglePause();
    void fastForward();
    void skipTutorial();

    // A line about the state of play: time, moves, score, pipes filled.
    QString status() const;
    // Called with each line the player reports (results, failures, pauses).
    std::function<void(const QString&)> report;

private:
    void playLevel();
    void teardown();
    void onHudButton(const QString& action);
    void say(const QString& line) const;

    std::shared_ptr<runtime::Stage> m_stage;
    flumora::LevelDef m_level;
    Options m_options;
    std::shared_ptr<flumora::BackgroundLayer> m_background;
    std::shared_ptr<runtime::Sprite> m_gameLayer;
    std::shared_ptr<runtime::Sprite> m_interactiveLayer;
    std::shared_ptr<runtime::Sprite> m_staticLayer;
    std::shared_ptr<flumora::GameStateModel> m_gameState;
    std::shared_ptr<flumora::GameUIOverlay> m_hud;
    std::shared_ptr<flumora::LevelModel> m_model;
    std::shared_ptr<flumora::LevelController> m_controller;
    std::shared_ptr<flumora::LevelView> m_view;
    runtime::ListenerId m_keyListener = 0;
    bool m_ending = false;
};

} // namespace levelplayer
