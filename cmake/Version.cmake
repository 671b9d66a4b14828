# The generated header build_version.h (project version and git commit),
# rewritten at each build, and quarvel_use_build_version(target) for the
# targets whose sources print the version.
set(QUARVEL_BUILD_VERSION_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_target(quarvel_build_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DOUTPUT=${QUARVEL_BUILD_VERSION_DIR}/build_version.h -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_CURRENT_LIST_DIR}/BuildVersion.cmake
  BYPRODUCTS ${QUARVEL_BUILD_VERSION_DIR}/build_version.h
  COMMENT "Checking the build's version and commit"
  VERBATIM)

function(quarvel_use_build_version target)
  add_dependencies(${target} quarvel_build_version)
  target_include_directories(${target} PRIVATE ${QUARVEL_BUILD_VERSION_DIR})
endfunction()
