# What `cmake --install` puts where, under the prefix: the three programs,
# their data files in share/quarvel (found from the programs' own folder), the
# manual pages, the desktop entries and icons, the bash completions and the
# documentation; and the build steps that make the installed forms (the
# compressed manual pages and the icons drawn at their sizes).
set(QUARVEL_ICON_SIZES 48 128)

install(TARGETS quarvel quarvel-batch korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${QUARVEL_DES_DAT} DESTINATION ${QUARVEL_INSTALL_DATA_DIR})
foreach(source ${QUARVEL_DATA_FILES})
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/data ${source})
  get_filename_component(folder ${relative} DIRECTORY)
  install(FILES ${source} DESTINATION ${QUARVEL_INSTALL_DATA_DIR}/${folder})
endforeach()

find_program(QUARVEL_GZIP gzip REQUIRED)
find_program(QUARVEL_RSVG_CONVERT rsvg-convert)
if(NOT QUARVEL_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: install the Debian package librsvg2-bin (scripts/setup).")
endif()

set(QUARVEL_PROGRAMS quarvel quarvel-batch korvane)
set(installed_forms)
foreach(program ${QUARVEL_PROGRAMS})
  # The page with the project's version in its title line.
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  configure_file(${CMAKE_SOURCE_DIR}/man/${program}.1 ${page} @ONLY)
  set(packed ${page}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${QUARVEL_GZIP} -9 -n -c ${page} > ${packed}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${program}(1)")
  list(APPEND installed_forms ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

foreach(program quarvel korvane)
  set(drawing ${CMAKE_SOURCE_DIR}/desktop/${program}.svg)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/${program}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${drawing} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size ${QUARVEL_ICON_SIZES})
    set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${program}.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${QUARVEL_RSVG_CONVERT} --width ${size} --height ${size} --output ${icon} ${drawing}
      DEPENDS ${drawing}
      COMMENT "Drawing the ${size}x${size} icon of ${program}")
    list(APPEND installed_forms ${icon})
    install(FILES ${icon}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
add_custom_target(quarvel_installed_forms ALL DEPENDS ${installed_forms})

install(FILES ${CMAKE_SOURCE_DIR}/completion/quarvel-batch ${CMAKE_SOURCE_DIR}/completion/korvane
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
