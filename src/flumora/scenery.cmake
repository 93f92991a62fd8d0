# The background layer with its scenes, and the celebration effects of the summary screen.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/Backgroundable.h
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/Background.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/BackgroundFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/BackgroundLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/assets/HillsBackground.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/assets/NightHills.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/assets/SnowyHills.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/assets/DaySky.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/backgrounds/assets/OuterSpace.cpp
)
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/FireStar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/Firework.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/FireworksLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/Rainbow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/entities/TrophyBadge.cpp
)
