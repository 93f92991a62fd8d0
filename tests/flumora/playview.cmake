# The play view with its pointer input, the tutorial display, the in-game HUD, the message sanitiser.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/utils/HtmlSanitizerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/LevelViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/TutorialBubbleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TutorialMessageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/GameUIOverlayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/BoardLayoutTest.cpp
)
list(APPEND FLUMORA_SCENARIOS
  ${CMAKE_CURRENT_LIST_DIR}/display/PlayScreenScenarioTest.cpp
)
