# The play view with its pointer input, the tutorial display, the in-game HUD, and the sanitiser of
# the message HTML that level files carry.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/utils/HtmlSanitizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/TutorialBubble.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TutorialMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/AbstractLevelView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/LevelView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/GameUIOverlay.cpp
)
