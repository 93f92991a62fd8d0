# The background layer with its scenes, and the celebration effects.
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/BackgroundTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/BackgroundFactoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/BackgroundLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/NightHillsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/DaySkyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/OuterSpaceTest.cpp
)
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/FireworkTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/FireworksLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/RainbowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/TrophyBadgeTest.cpp
)
