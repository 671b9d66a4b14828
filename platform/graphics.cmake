# The graphics surface, the drawing operations and the three fonts.
find_package(PNG REQUIRED)
target_sources(quarvel_platform PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/surface.cpp)
target_link_libraries(quarvel_platform PRIVATE PNG::PNG)
