# The application controller and its stored records.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/ConfigTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfilesTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ApplicationHarness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationCommandsTest.cpp
)
list(APPEND FLUMORA_SCENARIOS
  ${PROJECT_SOURCE_DIR}/tests/support/ApplicationHarness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationScenarioTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationProgressTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationMatchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationLotdTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationMilestonesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationLayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationRandomTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameProcessTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepaintScenarioTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FullScreenScaleTest.cpp
)
# The game program itself, started by the test (the target is made in the top directory).
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/GameProcessTest.cpp
  APPEND PROPERTY COMPILE_DEFINITIONS FLUMORA_GAME_BINARY="$<TARGET_FILE:flumora_game>")
