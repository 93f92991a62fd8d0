# list(APPEND FLUMORA_TESTS ${CMAKE_CURRENT_LIST_DIR}/...Test.cpp)   scenario tests go to FLUMORA_SCENARIOS

# Work done ahead of the screens: the queue of work for quiet frames.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/utils/IdleWorkTest.cpp
)
list(APPEND FLUMORA_SCENARIOS
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationWorkAheadTest.cpp
)
