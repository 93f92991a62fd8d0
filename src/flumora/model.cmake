# Level records and files, puzzle events, scoring, the play-time meter, progress, awards, particles.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DifficultyLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameStateModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/LevelDef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/TileGridDef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/TileDef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/TutorialMsgDef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/xml/XMLLevelProcessor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/xml/LevelValidator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/GameEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/TutorialEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/ScoreEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/TileEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/FillEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/MetricCalculator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/MetricCalculatorResult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/Numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/TimeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/Particle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/awards/AwardDef.cpp
)
