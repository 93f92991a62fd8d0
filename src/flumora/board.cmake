# The board's logic: tiles and their flow rules, the level model and the level controller.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/Tile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/LevelModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/PlayClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/GridControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/LevelController.cpp
)
