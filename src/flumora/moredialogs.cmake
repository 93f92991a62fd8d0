# The form controls (list box, check box, slider, radio button) and the difficulty, trophy room,
# options and profile dialogs.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/CheckboxControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/SliderControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/RadioControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/InGameDifficultyModal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/DifficultyModal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/DifficultyPrompt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ContentHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TrophyRoomModal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/OptionsModal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ModalRowMetrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/EnterNameModal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ProfileModal.cpp
)
