# Text buttons and their touch behaviour, the small buttons and text strips, the counters.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/utils/ButtonBehaviorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextButtonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ScoreCounterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TimeCounterTest.cpp
)
