# The story pages' drawings, scripts and narration, embedded under ":/story/". Made by
# tools/story/ (make_art.py, make_narration.py); the build needs none of those tools.
foreach(page page_one page_two page_three page_four)
  list(APPEND FLUMORA_RESOURCE_FILES
    ${CMAKE_SOURCE_DIR}/assets/story/${page}.svg
    ${CMAKE_SOURCE_DIR}/assets/story/${page}.json
    ${CMAKE_SOURCE_DIR}/assets/story/${page}.ogg)
endforeach()
