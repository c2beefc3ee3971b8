# Read by CPack for each package it makes. The Debian package installs into /usr;
# the archive holds bin/, lib/ and share/ for unpacking into any prefix.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
    set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
