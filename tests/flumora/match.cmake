# Match mode: the level generator and the match controller.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/utils/MatchLevelGeneratorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level/MatchControllerTest.cpp
)
