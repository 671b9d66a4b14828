# kbhit headless and with the SDL window; the window cases need a display:
#   xvfb-run -a build/bench/platform/keyboard_bench
add_executable(keyboard_bench ${CMAKE_CURRENT_SOURCE_DIR}/keyboard_bench.cpp)
target_link_libraries(keyboard_bench PRIVATE quarvel_sdl benchmark::benchmark)
