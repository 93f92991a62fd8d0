# list(APPEND FLUMORA_TESTS ${CMAKE_CURRENT_LIST_DIR}/...Test.cpp)   scenario tests go to FLUMORA_SCENARIOS
