# The engine as a library for other programs: libquarvel.a (the tests, their
# kernels and the host services they use, in one archive), the headers of its
# entry point, and the CMake package Quarvel (find_package(Quarvel), target
# Quarvel::quarvel), all installed by `cmake --install`.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUARVEL_LIBRARY_PARTS
  quarvel_engine quarvel_kernels quarvel_complexity_kernels quarvel_state quarvel_platform)
set(objects)
foreach(part ${QUARVEL_LIBRARY_PARTS})
  list(APPEND objects $<TARGET_OBJECTS:${part}>)
endforeach()
add_library(quarvel_library STATIC ${objects})
set_target_properties(quarvel_library PROPERTIES OUTPUT_NAME quarvel EXPORT_NAME quarvel)
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(quarvel_library PUBLIC Threads::Threads
  PRIVATE ${DIVSUFSORT_LIBRARY} ${GF2X_LIBRARY} PNG::PNG)
target_include_directories(quarvel_library INTERFACE
  $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quarvel>)
target_compile_features(quarvel_library INTERFACE cxx_std_20)

install(TARGETS quarvel_library EXPORT QuarvelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES
  ${CMAKE_SOURCE_DIR}/engine/library.h
  ${CMAKE_SOURCE_DIR}/engine/outcome.h
  ${CMAKE_SOURCE_DIR}/engine/run_parameters.h
  ${CMAKE_SOURCE_DIR}/engine/test_table.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quarvel/engine)
set(QUARVEL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quarvel)
install(EXPORT QuarvelTargets NAMESPACE Quarvel:: DESTINATION ${QUARVEL_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuarvelConfig.cmake.in
  ${CMAKE_BINARY_DIR}/QuarvelConfig.cmake INSTALL_DESTINATION ${QUARVEL_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/QuarvelConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QuarvelConfig.cmake ${CMAKE_BINARY_DIR}/QuarvelConfigVersion.cmake
  DESTINATION ${QUARVEL_PACKAGE_DIR})
