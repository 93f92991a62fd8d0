# The story pages: the story screen that turns them in and out like a book, and the four
# narrated page clips drawn from assets/story/ (made by tools/story/).
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/StoryScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/story/StoryArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/story/StoryPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/story/StoryPageOne.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/story/StoryPageTwo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/story/StoryPageThree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/story/StoryPageFour.cpp
)
