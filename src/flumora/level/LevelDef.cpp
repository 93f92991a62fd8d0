/*
 * Builds a level record from its parts, settling the missing colours once so that code reading the
 * record gets the resolved ones.
 */
#include "flumora/level/LevelDef.h"
#include "flumora/display/Color.h"
#include <utility>

namespace flumora {

// A record given no gate colour compares equal to one given VIOLET, because the fallback is stored
// here. The par arguments come as time, pipes, moves but the members stand as moves, time, pipes;
// all are int, so a mix-up would still compile.
LevelDef::LevelDef(unsigned index, QString title, QString description, QString backgroundId, unsigned startDelay,
                   double liquidSpeed, const Color* liquidColor, const Color* rotaterColor, const Color* moverColor,
                   const Color* stationaryColor, const Color* gateColor, const Color* freezeColor,
                   const Color* magicColor, TileGridDef tileGrid, QList<TutorialMsgDef> tutorialmessages, int parTime,
                   int parPipes, int parMoves)
    : index(index), title(std::move(title)), description(std::move(description)),
      backgroundId(std::move(backgroundId)), startDelay(startDelay), liquidSpeed(liquidSpeed),
      liquidColor(liquidColor), rotaterColor(rotaterColor), moverColor(moverColor),
      gateColor(gateColor ? gateColor : &Color::VIOLET), freezeColor(freezeColor ? freezeColor : &Color::BLUE),
      magicColor(magicColor ? magicColor : &Color::GREEN),
      stationaryColor(stationaryColor ? stationaryColor : &Color::ORANGE), tileGrid(std::move(tileGrid)),
      tutorialmessages(std::move(tutorialmessages)), parMoves(parMoves), parTime(parTime), parPipes(parPipes)
{
}

} // namespace flumora
