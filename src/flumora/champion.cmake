# The champion screen at the end of the campaign and its star field.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/StarFieldStar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/StarField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ChampionScreen.cpp
)
