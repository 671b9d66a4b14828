# The graphics surface, the drawing operations and the three fonts. The font
# tables are generated from installed Debian package files when building.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)

set(QUARVEL_BITMAP_FONT_FILE /usr/share/consolefonts/default8x9.psf.gz
  CACHE FILEPATH "Console font with the code page 437 shapes (package console-data)")
set(QUARVEL_SIMPLEX_FONT_FILE /usr/share/hershey-fonts/rowmans.jhf
  CACHE FILEPATH "Hershey Roman Simplex, the small font (package hershey-fonts-data)")
set(QUARVEL_TRIPLEX_FONT_FILE /usr/share/hershey-fonts/rowmant.jhf
  CACHE FILEPATH "Hershey Roman Triplex, the triplex font (package hershey-fonts-data)")
set(font_files ${QUARVEL_BITMAP_FONT_FILE} ${QUARVEL_SIMPLEX_FONT_FILE} ${QUARVEL_TRIPLEX_FONT_FILE})
set(font_packages console-data hershey-fonts-data hershey-fonts-data)
foreach(font_file package IN ZIP_LISTS font_files font_packages)
  if(NOT EXISTS "${font_file}")
    message(FATAL_ERROR "Font file ${font_file} is missing: install the Debian package ${package} (scripts/setup).")
  endif()
endforeach()

add_executable(quarvel-fontgen ${CMAKE_CURRENT_SOURCE_DIR}/fonts/fontgen.cpp)
target_link_libraries(quarvel-fontgen PRIVATE ZLIB::ZLIB)
set(font_data ${CMAKE_CURRENT_BINARY_DIR}/font_data.cpp)
add_custom_command(OUTPUT ${font_data}
  COMMAND quarvel-fontgen ${QUARVEL_BITMAP_FONT_FILE} ${QUARVEL_SIMPLEX_FONT_FILE}
          ${QUARVEL_TRIPLEX_FONT_FILE} ${font_data}
  DEPENDS quarvel-fontgen ${QUARVEL_BITMAP_FONT_FILE} ${QUARVEL_SIMPLEX_FONT_FILE}
          ${QUARVEL_TRIPLEX_FONT_FILE}
  COMMENT "Generating the font tables"
  VERBATIM)

target_sources(quarvel_platform PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/surface.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/graphics_draw.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/graphics_image.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/graphics_text.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/drawing_audit.cpp
  ${font_data})
target_link_libraries(quarvel_platform PRIVATE PNG::PNG)

add_executable(quarvel-gallery ${CMAKE_CURRENT_SOURCE_DIR}/gallery.cpp)
target_link_libraries(quarvel-gallery PRIVATE quarvel_platform)
