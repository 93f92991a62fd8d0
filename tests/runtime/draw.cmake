# Pictures, filters, vector graphics, text fields and rendering.
list(APPEND RUNTIME_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/FilterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFieldTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureLimitTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChangedRegionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputScaleTest.cpp
)
