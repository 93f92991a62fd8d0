# The application controller and its stored records.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/ConfigTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationHarness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationTest.cpp
)
list(APPEND FLUMORA_SCENARIOS
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationHarness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationScenarioTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationProgressTest.cpp
)
