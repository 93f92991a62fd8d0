#pragma once
#include "flumora/level/TileGridDef.h"
#include "flumora/level/TutorialMsgDef.h"
#include <QList>
#include <QString>

namespace flumora {

class Color;

// One level as read from a level file or made by the match generator. Colours are Color constants;
// null means none.
class LevelDef {
public:
    // The par values come as time, pipes, moves. Four colours fall back when none is given:
    // stationary ORANGE, gate VIOLET, freeze BLUE, magic GREEN.
    LevelDef(unsigned index = 0, QString title = {}, QString description = {}, QString backgroundId = {},
             unsigned startDelay = 0, double liquidSpeed = 0.1, const Color* liquidColor = nullptr,
             const Color* rotaterColor = nullptr, const Color* moverColor = nullptr,
             const Color* stationaryColor = nullptr, const Color* gateColor = nullptr,
             const Color* freezeColor = nullptr, const Color* magicColor = nullptr, TileGridDef tileGrid = {},
             QList<TutorialMsgDef> tutorialmessages = {}, int parTime = 0, int parPipes = 0, int parMoves = 0);

    bool operator==(const LevelDef&) const = default;

    // The level's number as written in its file (shown as index + 1); play order is the list order.
    unsigned index;
    QString title;
    QString description;
    QString backgroundId;
    unsigned startDelay; // seconds
    // Fill fraction a pipe gains per 1000 frames at 30 frames a second.
    double liquidSpeed;
    const Color* liquidColor;
    const Color* rotaterColor;
    const Color* moverColor;
    const Color* gateColor;
    const Color* freezeColor;
    const Color* magicColor;
    const Color* stationaryColor;
    TileGridDef tileGrid;
    QList<TutorialMsgDef> tutorialmessages;
    int parMoves;
    int parTime; // milliseconds
    int parPipes;
};

} // namespace flumora
