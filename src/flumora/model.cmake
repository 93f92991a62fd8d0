# Sources of this area, listed (not globbed): list(APPEND FLUMORA_SOURCES ${CMAKE_CURRENT_LIST_DIR}/...)
