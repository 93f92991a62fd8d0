# Match mode: the level generator, the match controller and the input both controllers share.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/level/PlayerMoves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/MatchController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/MatchLevelGenerator.cpp
)
