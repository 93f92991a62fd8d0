# Shared fixtures: a stage on the manual clock, pointer input at stage points, screenshots, a
# window picture kept from changed regions only, and a measure of how sharp a picture is. The
# game's tests also include headers of their own here: the fake host bridge (FakeHostBridge.h),
# the UI layers and manager (UiStageFixture.h), a level and its board for a controller
# (BoardFixture.h), the real application for a test (TestApplication.h), the application driven
# through its screens on a temporary store (ApplicationHarness.h, compiled into the game's test
# programs), the play views (PlayViewFixture.h, MatchViewFixture.h) and dialogs
# (DialogTestFixture.h).
list(APPEND TEST_SUPPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StageFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointerInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screenshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepaintCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sharpness.cpp
)
