# The shipped level collections played through the real controller.
list(APPEND FLUMORA_SCENARIOS
  ${CMAKE_CURRENT_LIST_DIR}/level/CampaignLevelsTest.cpp
)
# The test reads the level tool's recorded solutions from the source tree.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/level/CampaignLevelsTest.cpp
  APPEND PROPERTY COMPILE_DEFINITIONS FLUMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
