# The star field and the champion screen.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/StarFieldTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ChampionScreenTest.cpp
)
