# The Debian package: `cpack -G DEB` in a build folder configured with
# -DQUARVEL_SYSTEM_GF2X=ON (scripts/package does both). It holds what the
# install rules install, under /usr, with its dependencies taken by
# dpkg-shlibdeps from the Debian packages of the libraries the programs link.
# The gf2x built for this machine is never packaged: cpack refuses a build
# that links it (PackageCheck.cmake).
set(QUARVEL_PACKAGE_MAINTAINER "Quarvel developers <quarvel@localhost>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "statistical randomness tests for binary data files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quarvel judges how random a stream of binary data is, such as the output of a
cipher or a key-stream generator, with eight statistical tests: Frequency,
Binary Derivative, Change Point, Poker, Runs, Sequence Complexity, Linear
Complexity and Universal.

quarvel shows each result on full-screen 16-colour graphics with an
interpretation in words, compares it with a run on a reference cipher's
output, archives results and judges repeated tests. quarvel-batch runs the
same tests from the command line. korvane converts text files of 0 and 1
characters to binary data files and back.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUARVEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(QUARVEL_PYTHON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${QUARVEL_PYTHON_DEPENDS}")
endif()
# What a program built against the installed library links beside it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libgf2x-dev, libdivsufsort-dev, libpng-dev")
set(CPACK_STRIP_FILES ON)

set(CPACK_QUARVEL_SYSTEM_GF2X ${QUARVEL_SYSTEM_GF2X})
set(CPACK_QUARVEL_GF2X_LIBRARY ${GF2X_LIBRARY})
set(CPACK_QUARVEL_MACHINE_FOLDER ${CMAKE_SOURCE_DIR}/machine)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)
include(CPack)
