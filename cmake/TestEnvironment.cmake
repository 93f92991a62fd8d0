# The machine every test runs on, the same wherever the suite runs: only the fonts the game ships,
# a home, data and temporary folders inside the build tree, one locale and time zone, an offscreen screen, no
# sound device and no proxy. CTest sets it for every test; test programs run straight from the
# shell apply the same list themselves (see tests/support/TestMain.cpp).
set(FLUMORA_TEST_ENV_DIR ${CMAKE_BINARY_DIR}/test-env)
set(FLUMORA_FONT_DIR ${PROJECT_SOURCE_DIR}/assets/fonts)
set(_home ${FLUMORA_TEST_ENV_DIR}/home)
file(MAKE_DIRECTORY ${_home}/.local/share ${_home}/.config ${_home}/.cache ${FLUMORA_TEST_ENV_DIR}/fontconfig-cache)
file(MAKE_DIRECTORY ${FLUMORA_TEST_ENV_DIR}/runtime ${FLUMORA_TEST_ENV_DIR}/tmp)
file(CHMOD ${FLUMORA_TEST_ENV_DIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
configure_file(${PROJECT_SOURCE_DIR}/cmake/fonts.conf.in ${FLUMORA_TEST_ENV_DIR}/fonts.conf @ONLY)

set(FLUMORA_TEST_ENVIRONMENT
  QT_QPA_PLATFORM=offscreen
  SDL_AUDIODRIVER=dummy
  FONTCONFIG_FILE=${FLUMORA_TEST_ENV_DIR}/fonts.conf
  HOME=${_home}
  XDG_DATA_HOME=${_home}/.local/share
  XDG_CONFIG_HOME=${_home}/.config
  XDG_CACHE_HOME=${_home}/.cache
  XDG_RUNTIME_DIR=${FLUMORA_TEST_ENV_DIR}/runtime
  TMPDIR=${FLUMORA_TEST_ENV_DIR}/tmp
  XDG_DATA_DIRS=${FLUMORA_TEST_ENV_DIR}/no-system-data
  XDG_CONFIG_DIRS=${FLUMORA_TEST_ENV_DIR}/no-system-config
  LANG=C.UTF-8
  LC_ALL=C.UTF-8
  LANGUAGE=C
  TZ=UTC
  http_proxy=
  https_proxy=
  HTTP_PROXY=
  HTTPS_PROXY=
  all_proxy=
  ALL_PROXY=
  no_proxy=*
)
# The sanitizer build: leaks of system libraries are passed over (cmake/lsan.supp), and undefined
# behaviour is reported with its stack. The game that a test starts inherits both.
if(FLUMORA_SANITIZE)
  list(APPEND FLUMORA_TEST_ENVIRONMENT
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1)
endif()

# The same list for test programs started by hand: one "NAME=value" per entry.
set(_entries "")
foreach(_e IN LISTS FLUMORA_TEST_ENVIRONMENT)
  string(APPEND _entries "    \"${_e}\",\n")
endforeach()
file(CONFIGURE OUTPUT ${FLUMORA_TEST_ENV_DIR}/TestEnvironment.h
  CONTENT "// Made by cmake/TestEnvironment.cmake.\n#pragma once\nstatic const char* const kTestEnvironment[] = {\n${_entries}};\n"
  @ONLY)
