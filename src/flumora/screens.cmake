# Sources of this area, listed (not globbed): list(APPEND FLUMORA_SOURCES ${CMAKE_CURRENT_LIST_DIR}/...)
# Text buttons and their touch behaviour, the small buttons and text strips, the counters.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/utils/ButtonBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/BntButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/OvalButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextTicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextButtonInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/CountingText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ScoreCounter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TimeCounter.cpp
)
# The title screen with its menus and link icons, the level banner, the summary and the pause menu.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/BakedText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/QuestionPrompt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/SocialButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/TitleScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/LevelInfoScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/BitmapCounter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/SummaryScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/PauseMenu.cpp
)
