# The sanitizer build (-DQUORVEL_SANITIZAR=ON, its own build folder): AddressSanitizer and
# UBSan over every module, tool and test, any report ending the process. Built with clang, it
# also carries libFuzzer's coverage and the fuzz targets of fuzz/ (QUORVEL_FUZZ).
option(QUORVEL_SANITIZAR "Build everything with AddressSanitizer and UBSan" OFF)
set(QUORVEL_FUZZ OFF)
if(QUORVEL_SANITIZAR)
  set(sanitizadores -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizadores})
  add_link_options(${sanitizadores})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(QUORVEL_FUZZ ON)
    # -O1 with line tables only: reports keep file and line, and the build takes a quarter less.
    add_compile_options(-fsanitize=fuzzer-no-link -O1 -gline-tables-only)
    # libstdc++ 12 shows std::expected only to compilers that report the C++20 concepts.
    string(APPEND CMAKE_CXX_FLAGS " -include ${CMAKE_CURRENT_LIST_DIR}/conceitos-clang.hpp")
  endif()
endif()
