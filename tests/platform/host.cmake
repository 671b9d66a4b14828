add_executable(host_test
  ${CMAKE_CURRENT_SOURCE_DIR}/files_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/clock_memory_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/text_format_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/owned_file_test.cpp)
target_link_libraries(host_test PRIVATE quarvel_platform GTest::gtest_main)
gtest_discover_tests(host_test)
