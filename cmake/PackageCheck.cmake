# Read by cpack before it packages: refuses a build that links the gf2x built
# for this machine, whose processor-specific code must never leave it.
file(REAL_PATH "${CPACK_QUARVEL_GF2X_LIBRARY}" library)
file(REAL_PATH "${CPACK_QUARVEL_MACHINE_FOLDER}" machine)
string(FIND "${library}" "${machine}/" in_machine)
if(NOT CPACK_QUARVEL_SYSTEM_GF2X OR in_machine EQUAL 0)
  message(FATAL_ERROR "This build links the gf2x built for this machine (${CPACK_QUARVEL_GF2X_LIBRARY}), "
                      "which must not be packaged: package a build configured with "
                      "-DQUARVEL_SYSTEM_GF2X=ON (scripts/package).")
endif()
