# The play view with its pointer input, the tutorial display, the in-game HUD, the message sanitiser.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/utils/HtmlSanitizerTest.cpp
)
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/LevelViewTest.cpp
)
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/TutorialBubbleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TutorialMessageTest.cpp
)
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/GameUIOverlayTest.cpp
)
