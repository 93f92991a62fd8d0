# The play view of match levels and the goal preview.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/MatchLevelViewTest.cpp
)
list(APPEND FLUMORA_SCENARIOS
  ${CMAKE_CURRENT_LIST_DIR}/display/MatchScreenScenarioTest.cpp
)
