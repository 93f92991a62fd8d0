# Drawing half of the runtime: geometry helpers, pictures, filters, vector graphics, text, rendering
# and the tracking of what changed since the last paint.
list(APPEND RUNTIME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureLimit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Filters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaintTracking.cpp
)
