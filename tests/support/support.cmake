# Shared fixtures: a stage on the manual clock, pointer input at stage points, screenshots.
list(APPEND TEST_SUPPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StageFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointerInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screenshot.cpp
)
