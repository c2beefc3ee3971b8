# Installing Quillmere, and packaging it with CPack (TGZ and DEB).
#
# The property list lives beside the program, so the program folder holds the
# executable with readme.html (readme.de.html in German) and a sample properties.txt;
# a link in bin/ starts it (the program finds its folder through the executable's
# real path):
#
#   <prefix>/lib/quillmere/quillmere, readme.html, readme.de.html, properties.txt
#   <prefix>/bin/quillmere -> ../lib/quillmere/quillmere
#   <prefix>/share/applications/org.quillmere.Quillmere.desktop
#   <prefix>/share/icons/hicolor/<size>x<size>/apps/org.quillmere.Quillmere.png
#   <prefix>/share/metainfo/org.quillmere.Quillmere.metainfo.xml
#   <prefix>/share/man/man1/quillmere.1.gz
#   <prefix>/share/doc/quillmere/copyright, changelog.gz
#
# Save writes properties.txt in the program folder, so install into a prefix you can
# write (cmake --install build/default --prefix ~/.local). Installing again never
# replaces a properties.txt that is already there: it is the user's list.

set(QUILLMERE_APP_ID org.quillmere.Quillmere)
set(QUILLMERE_PROGRAM_DIR lib/quillmere)
set(QUILLMERE_DATA ${PROJECT_SOURCE_DIR}/data)

# Qt comes from the system: the installed program needs no run path of its own.
set_target_properties(quillmere PROPERTIES INSTALL_RPATH "")
install(TARGETS quillmere RUNTIME DESTINATION ${QUILLMERE_PROGRAM_DIR})
install(FILES ${QUILLMERE_DATA}/readme.html ${QUILLMERE_DATA}/readme.de.html DESTINATION ${QUILLMERE_PROGRAM_DIR})
install(FILES ${QUILLMERE_DATA}/${QUILLMERE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The manual page, the copyright and the changelog, compressed as Debian's
# checker wants them (gzip -9n: no name, no time, the same bytes every build).
set(QUILLMERE_PACKAGING ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QUILLMERE_PACKAGING})
foreach(doc quillmere.1 debian/changelog)
    get_filename_component(name ${doc} NAME)
    execute_process(COMMAND gzip -9nc INPUT_FILE ${QUILLMERE_DATA}/${doc} OUTPUT_FILE ${QUILLMERE_PACKAGING}/${name}.gz
                    COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLMERE_DATA}/${doc})
endforeach()
install(FILES ${QUILLMERE_PACKAGING}/quillmere.1.gz DESTINATION share/man/man1)
install(FILES ${QUILLMERE_DATA}/debian/copyright ${QUILLMERE_PACKAGING}/changelog.gz DESTINATION share/doc/quillmere)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${QUILLMERE_DATA}/icons/${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME ${QUILLMERE_APP_ID}.png)
endforeach()

# What runs at install time, when the final prefix is known (cmake --install
# --prefix, or CPack's): the sample list unless there is one, the link in bin/, and
# the desktop entry with the command that starts the installed program.
set(QUILLMERE_INSTALL_SOURCE ${QUILLMERE_DATA})
set(QUILLMERE_INSTALL_WORK ${PROJECT_BINARY_DIR}/install-work)
configure_file(${PROJECT_SOURCE_DIR}/cmake/InstallSteps.cmake.in ${PROJECT_BINARY_DIR}/InstallSteps.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/InstallSteps.cmake)

set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_CONTACT "The Quillmere developers <maintainers@quillmere.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plan the annuity loans of your properties month by month")
# The package's long description, in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmere keeps a list of properties with their annuity loans, calculates\n"
    "the monthly payment of the first one and expands it into a month-by-month\n"
    "repayment schedule with extra repayments and totals.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_SOURCE_GENERATOR "")
# The archive unpacks into a prefix of its own choosing (tar -C ~/.local -xzf ...).
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# The archive's desktop entry starts quillmere from the PATH.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackArchiveEntry.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillmere.example/)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackPrefixes.cmake)
include(CPack)
