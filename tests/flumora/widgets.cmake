# Text buttons and their touch behaviour, the small buttons and text strips, the counters.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/utils/ButtonBehaviorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextButtonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ScoreCounterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TimeCounterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/OvalButtonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextTickerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/BntButtonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextButtonInfoTest.cpp
)
