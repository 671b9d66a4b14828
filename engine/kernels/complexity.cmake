# The complexity kernels: Berlekamp-Massey profile, half-GCD partial quotients
# and suffix-array parse.
find_path(DIVSUFSORT_INCLUDE_DIR divsufsort.h REQUIRED)
find_library(DIVSUFSORT_LIBRARY divsufsort REQUIRED)
find_path(GF2X_INCLUDE_DIR gf2x.h REQUIRED)
find_library(GF2X_LIBRARY gf2x REQUIRED)
find_package(Threads REQUIRED)

add_library(quarvel_complexity_kernels STATIC
  ${CMAKE_CURRENT_LIST_DIR}/carryless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/half_gcd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linear_complexity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sequence_complexity.cpp)
target_include_directories(quarvel_complexity_kernels PUBLIC ${CMAKE_SOURCE_DIR}
  PRIVATE ${DIVSUFSORT_INCLUDE_DIR} ${GF2X_INCLUDE_DIR})
target_link_libraries(quarvel_complexity_kernels PRIVATE ${DIVSUFSORT_LIBRARY} ${GF2X_LIBRARY} Threads::Threads)
