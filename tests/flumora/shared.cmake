list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/AppContextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/UIEventTest.cpp
)
