add_executable(complexity_kernel_test
  ${CMAKE_CURRENT_LIST_DIR}/linear_complexity_kernel_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/half_gcd_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_complexity_kernel_test.cpp)
target_link_libraries(complexity_kernel_test PRIVATE quarvel_complexity_kernels GTest::gtest_main)
gtest_discover_tests(complexity_kernel_test)

# The profiler once more with its portable carry-less products, the path
# taken on processors without PCLMULQDQ (the half-GCD's base shares them).
add_executable(linear_complexity_portable_test
  ${CMAKE_CURRENT_LIST_DIR}/linear_complexity_kernel_test.cpp
  ${CMAKE_SOURCE_DIR}/engine/kernels/carryless.cpp
  ${CMAKE_SOURCE_DIR}/engine/kernels/half_gcd.cpp
  ${CMAKE_SOURCE_DIR}/engine/kernels/linear_complexity.cpp)
target_compile_definitions(linear_complexity_portable_test PRIVATE QUARVEL_PORTABLE_CARRYLESS)
target_include_directories(linear_complexity_portable_test PRIVATE ${GF2X_INCLUDE_DIR})
target_link_libraries(linear_complexity_portable_test PRIVATE ${GF2X_LIBRARY} Threads::Threads GTest::gtest_main)
gtest_discover_tests(linear_complexity_portable_test TEST_PREFIX portable.)
