# The graphics surface and its fonts; the gallery writes its PNG into the
# build folder.
find_package(PNG REQUIRED)
add_executable(graphics_test
  ${CMAKE_CURRENT_SOURCE_DIR}/graphics_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/graphics_text_test.cpp)
target_link_libraries(graphics_test PRIVATE quarvel_platform PNG::PNG GTest::gtest_main)
gtest_discover_tests(graphics_test)

add_test(NAME Gallery.WritesPng COMMAND quarvel-gallery ${CMAKE_BINARY_DIR}/gallery.png)
add_test(NAME Gallery.FailsOnAnUnwritablePath
  COMMAND quarvel-gallery ${CMAKE_BINARY_DIR}/no-such-folder/gallery.png)
set_tests_properties(Gallery.FailsOnAnUnwritablePath PROPERTIES WILL_FAIL TRUE)
