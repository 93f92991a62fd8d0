# Tiles and their flow rules, the level model; the level controller's scenarios on small levels.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/TileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/LevelModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/LevelModelEditorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/GridControlTest.cpp
)
list(APPEND FLUMORA_SCENARIOS
  ${CMAKE_CURRENT_LIST_DIR}/level/LevelControllerScenarioTest.cpp
)
