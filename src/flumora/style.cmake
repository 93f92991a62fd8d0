# Sources of this area, listed (not globbed): list(APPEND FLUMORA_SOURCES ${CMAKE_CURRENT_LIST_DIR}/...)
# Named colours, filter baking, the UI manager and the cursor.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/Color.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/FilteredBitmapData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/FilterUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/StoredValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/UIManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/MouseCursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/MouseCursorIconFactory.cpp
)
