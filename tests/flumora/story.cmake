# The story screen and its page clips.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/StoryScreenTest.cpp
)
