# The leak suppressions of system libraries (cmake/lsan.supp), built into a sanitized program so
# that it reports only the game's own leaks however it is started: by CTest, by a test, by hand.
# flumora_leak_suppressions(<executable>)
set(FLUMORA_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FLUMORA_LSAN_SUPPRESSIONS})
file(READ ${FLUMORA_LSAN_SUPPRESSIONS} FLUMORA_LSAN_SUPPRESSIONS_TEXT)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/LeakSuppressions.cpp
  CONTENT "// Made by cmake/LeakSuppressions.cmake from cmake/lsan.supp.
// LeakSanitizer reads this list at start-up, before any suppressions file it is given.
extern \"C\" const char* __lsan_default_suppressions()
{
    return R\"lsan(@FLUMORA_LSAN_SUPPRESSIONS_TEXT@)lsan\";
}
"
  @ONLY)

function(flumora_leak_suppressions target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/LeakSuppressions.cpp)
endfunction()
