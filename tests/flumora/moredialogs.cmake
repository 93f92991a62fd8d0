# The form controls and the difficulty, trophy room, options and profile dialogs.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/FormControlsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/DifficultyDialogsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TrophyRoomModalTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/OptionsModalTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ProfileDialogsTest.cpp
)
