# One program per file.
list(APPEND BENCH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_change_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_answer_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_load_bench.cpp
)
