# The asset catalogue: names, sizes and layouts of the embedded pictures, the sprite drawings.
list(APPEND FLUMORA_TESTS ${CMAKE_CURRENT_LIST_DIR}/display/AssetLibraryTest.cpp)
