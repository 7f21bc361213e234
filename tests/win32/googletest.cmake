# GoogleTest built from Debian's sources (googletest) with the cross compiler: Debian ships no
# Windows build of it. Our warning flags are not its own.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(target gtest gtest_main)
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS "")
endforeach()
# Each test runs under Wine in a private X server, in a prefix private to the build.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/win32/wine_run.sh --prefix
    ${PROJECT_BINARY_DIR}/wine-prefix)
