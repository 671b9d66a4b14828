# The complexity kernels: Berlekamp-Massey profile, half-GCD partial quotients
# and suffix-array parse.
find_path(DIVSUFSORT_INCLUDE_DIR divsufsort.h REQUIRED)
find_library(DIVSUFSORT_LIBRARY divsufsort REQUIRED)
# gf2x: the static library scripts/setup builds for this machine in machine/gf2x,
# or on purpose Debian's generic libgf2x-dev (or any other found through
# GF2X_INCLUDE_DIR and GF2X_LIBRARY), several times slower on long streams.
option(QUARVEL_SYSTEM_GF2X "Link the system's gf2x instead of the one built for this machine" OFF)
set(QUARVEL_MACHINE_GF2X "${CMAKE_SOURCE_DIR}/machine/gf2x")
if(QUARVEL_SYSTEM_GF2X)
  if(GF2X_LIBRARY STREQUAL "${QUARVEL_MACHINE_GF2X}/lib/libgf2x.a")
    unset(GF2X_INCLUDE_DIR CACHE)
    unset(GF2X_LIBRARY CACHE)
  endif()
  find_path(GF2X_INCLUDE_DIR gf2x.h REQUIRED)
  find_library(GF2X_LIBRARY gf2x REQUIRED)
else()
  if(NOT EXISTS "${QUARVEL_MACHINE_GF2X}/STAMP")
    message(FATAL_ERROR "gf2x built for this machine is missing from ${QUARVEL_MACHINE_GF2X}: "
                        "run scripts/setup, or configure with -DQUARVEL_SYSTEM_GF2X=ON")
  endif()
  set(GF2X_INCLUDE_DIR "${QUARVEL_MACHINE_GF2X}/include" CACHE PATH "gf2x headers" FORCE)
  set(GF2X_LIBRARY "${QUARVEL_MACHINE_GF2X}/lib/libgf2x.a" CACHE FILEPATH "gf2x library" FORCE)
endif()
message(STATUS "gf2x: ${GF2X_LIBRARY}")
find_package(Threads REQUIRED)

add_library(quarvel_complexity_kernels STATIC
  ${CMAKE_CURRENT_LIST_DIR}/carryless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/half_gcd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linear_complexity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_complexity.cpp)
target_include_directories(quarvel_complexity_kernels PUBLIC ${CMAKE_SOURCE_DIR}
  PRIVATE ${DIVSUFSORT_INCLUDE_DIR} ${GF2X_INCLUDE_DIR})
target_link_libraries(quarvel_complexity_kernels PRIVATE ${DIVSUFSORT_LIBRARY} ${GF2X_LIBRARY} Threads::Threads)
