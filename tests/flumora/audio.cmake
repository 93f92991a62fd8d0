# list(APPEND FLUMORA_TESTS ${CMAKE_CURRENT_LIST_DIR}/...Test.cpp)   scenario tests go to FLUMORA_SCENARIOS
list(APPEND FLUMORA_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display/FontLibraryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/AudioAssetsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/MixedSoundTest.cpp
)
