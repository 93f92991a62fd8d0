# The play view of match levels and the goal preview beside it.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/MatchLevelPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/MatchLevelView.cpp
)
