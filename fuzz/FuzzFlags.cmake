# Flags of the libFuzzer build (QUILLMERE_FUZZ=ON). Every target of the project,
# the core library included, is compiled with coverage feedback for libFuzzer and
# with AddressSanitizer and UndefinedBehaviorSanitizer, so a fuzz target stops at
# the first memory fault or undefined behaviour inside the program's own code.
# Only the fuzz targets themselves link libFuzzer's main (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUILLMERE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++ "
                        "or use the \"fuzz\" preset.")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
