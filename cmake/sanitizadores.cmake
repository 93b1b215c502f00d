# The sanitizer builds, each in its own build folder, any report ending the process.
# -DQUORVEL_SANITIZAR=ON: AddressSanitizer and UBSan over every module, tool and test. Built
# with clang, it also carries libFuzzer's coverage and the fuzz targets of fuzz/ (QUORVEL_FUZZ).
# -DQUORVEL_SANITIZAR_THREADS=ON: ThreadSanitizer, for the tests whose code runs on several
# threads at once through the system's libraries (the installer's workers, the HTTP client);
# scripts/testar builds and runs only those.
option(QUORVEL_SANITIZAR "Build everything with AddressSanitizer and UBSan" OFF)
option(QUORVEL_SANITIZAR_THREADS "Build everything with ThreadSanitizer" OFF)
set(QUORVEL_FUZZ OFF)
if(QUORVEL_SANITIZAR AND QUORVEL_SANITIZAR_THREADS)
  message(FATAL_ERROR "ThreadSanitizer does not run beside AddressSanitizer: one of them per build folder")
endif()
set(QUORVEL_SANITIZADO OFF)
if(QUORVEL_SANITIZAR OR QUORVEL_SANITIZAR_THREADS)
  set(QUORVEL_SANITIZADO ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # libstdc++ 12 shows std::expected only to compilers that report the C++20 concepts.
    string(APPEND CMAKE_CXX_FLAGS " -include ${CMAKE_CURRENT_LIST_DIR}/conceitos-clang.hpp")
  endif()
endif()
if(QUORVEL_SANITIZAR)
  set(sanitizadores -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizadores})
  add_link_options(${sanitizadores})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(QUORVEL_FUZZ ON)
    # -O1 with line tables only: reports keep file and line, and the build takes a quarter less.
    add_compile_options(-fsanitize=fuzzer-no-link -O1 -gline-tables-only)
  endif()
endif()
if(QUORVEL_SANITIZAR_THREADS)
  set(sanitizadores -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${sanitizadores} -O1 -gline-tables-only)
  add_link_options(${sanitizadores})
endif()
