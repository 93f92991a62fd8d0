# Shared fixtures: a stage on the manual clock, pointer input at stage points, screenshots, and a
# window picture kept from changed regions only.
list(APPEND TEST_SUPPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StageFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointerInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screenshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepaintCheck.cpp
)
