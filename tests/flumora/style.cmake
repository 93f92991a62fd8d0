# list(APPEND FLUMORA_TESTS ${CMAKE_CURRENT_LIST_DIR}/...Test.cpp)   scenario tests go to FLUMORA_SCENARIOS
# Named colours, filter baking, the UI manager and the cursor.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/ColorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/FilterUtilTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/SharpBakesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/UIManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/MouseCursorTest.cpp
)
