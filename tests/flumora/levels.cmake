# The shipped level collections played through the real controller.
list(APPEND FLUMORA_SCENARIOS
  ${CMAKE_CURRENT_LIST_DIR}/level/CampaignLevelsTest.cpp
)
# The test reads the level tool's recorded solutions from the source tree.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/level/CampaignLevelsTest.cpp
  APPEND PROPERTY COMPILE_DEFINITIONS FLUMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The level tool's board model held to the game's rules on random boards. The tool's library is
# made later (tools/ comes after tests/), so the test program is added once the whole project has
# been read, and only when the tool is part of the build.
set_property(GLOBAL PROPERTY FLUMORA_LEVEL_TOOL_TESTS ${CMAKE_CURRENT_LIST_DIR}/level/LevelToolAgreementTest.cpp)
function(flumora_add_level_tool_tests)
  if(NOT TARGET levelsmith_core)
    return()
  endif()
  get_property(sources GLOBAL PROPERTY FLUMORA_LEVEL_TOOL_TESTS)
  # The test discovery's helper script is known only where the module was included.
  include(GoogleTest)
  flumora_add_tests(flumora_levelmodel_tests unit LIBS flumora levelsmith_core SOURCES ${sources})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL flumora_add_level_tool_tests)
