# Tests of a Windows build run on Linux under Wine: every test program through wine64 (ctest's
# emulator), in a Wine prefix of the build folder's own (never the user's ~/.wine), whose server a
# first fixture starts and keeps running so that each test does not wait seconds for one.
# Sets VANDREL_WINE, VANDREL_WINESERVER and VANDREL_WINE_PREFIX; tests/helpers.cmake gives every test
# the prefix and the fixture.
find_program(VANDREL_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VANDREL_WINE wine64 REQUIRED)
find_program(VANDREL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VANDREL_WINESERVER NAMES wineserver REQUIRED)
set(VANDREL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VANDREL_WINE})
endif()
# What every test under Wine runs with: the private prefix, Wine's own messages silenced, and no offer
# to install the .NET and HTML runtimes into a fresh prefix.
set(VANDREL_WINE_ENVIRONMENT "WINEPREFIX=${VANDREL_WINE_PREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml="
                             "WINESERVER=${VANDREL_WINESERVER}")
