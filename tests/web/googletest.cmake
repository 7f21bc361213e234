# GoogleTest built from Debian's sources (googletest) with emscripten: Debian ships no
# WebAssembly build of it. Our warning flags are not its own, but the flags every object must
# share (WebAssembly's exceptions, the sanitizers) stay: gtest catches what a test throws.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# No -pthread in this build (the page runs on one thread), so none of gtest's locks either.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(target gtest gtest_main)
    get_target_property(options ${target} COMPILE_OPTIONS)
    list(FILTER options EXCLUDE REGEX "^-W")
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS "${options}")
endforeach()

# Every test executable links gtest_main, and runs under Node.js (the toolchain's emulator) as
# one ctest test, exiting with gtest's own status (EXIT_RUNTIME). The WebAssembly goes inside
# the .js (SINGLE_FILE): emscripten 3.1.6 hands the path of a .wasm beside it to Node.js 18's
# fetch, which rejects a bare path as an invalid URL.
target_link_options(gtest_main INTERFACE -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
