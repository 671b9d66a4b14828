# Drawing costs on the headless surface: build/bench/platform/graphics_bench
add_executable(graphics_bench ${CMAKE_CURRENT_SOURCE_DIR}/graphics_bench.cpp)
target_link_libraries(graphics_bench PRIVATE quarvel_platform benchmark::benchmark)
