# Pieces, the piece factory and the tile overlays.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/PipePieceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/GamePieceFactoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/FlowTimerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/EmitterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/ScoreBlurbTest.cpp
)
