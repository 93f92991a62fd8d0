# list(APPEND FLUMORA_TESTS ${CMAKE_CURRENT_LIST_DIR}/...Test.cpp)   scenario tests go to FLUMORA_SCENARIOS
# The title screen, the level banner, the summary and the pause menu.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/TitleScreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/LevelInfoScreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/SummaryScreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/PauseMenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ShutDownScreenTest.cpp
)
