# Shared fixtures: a stage on the manual clock, pointer input at stage points, screenshots, a
# window picture kept from changed regions only, and a measure of how sharp a picture is.
list(APPEND TEST_SUPPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StageFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointerInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screenshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepaintCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sharpness.cpp
)
