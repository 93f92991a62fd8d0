# Shared types: screen geometry, edition ids, the UI event.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/UIEvent.cpp
)
