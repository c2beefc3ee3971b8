# Run by CPack once a package's files are staged. The archive can be unpacked into
# any prefix (tar -C ~/.local -xzf ...), so its desktop entry cannot name the
# program's full path: it starts quillmere from the PATH, which holds ~/.local/bin
# once that folder exists.
if(CPACK_GENERATOR STREQUAL "TGZ")
    file(GLOB_RECURSE entries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.desktop")
    foreach(entry IN LISTS entries)
        file(READ "${entry}" text)
        string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=quillmere" text "${text}")
        file(WRITE "${entry}" "${text}")
    endforeach()
endif()
