# quorvel_embutir(<alvo> PASTA <folder> NAMESPACE <ns> FUNCAO <fn>)
# Makes the static library <alvo> holding every file under <folder>, Brotli-compressed, behind
# `const casca::TabelaDeAtivos& <ns>::<fn>()`.
if(NOT TARGET embutir)
  add_executable(embutir ${CMAKE_CURRENT_LIST_DIR}/embutir.cpp)
  target_link_libraries(embutir PRIVATE PkgConfig::BROTLI)
  find_program(GPERF gperf REQUIRED)
endif()

function(quorvel_embutir alvo)
  cmake_parse_arguments(E "" "PASTA;NAMESPACE;FUNCAO" "" ${ARGN})
  file(GLOB_RECURSE arquivos CONFIGURE_DEPENDS ${E_PASTA}/*)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${alvo})
  add_custom_command(
    OUTPUT ${base}.cpp
    COMMAND embutir ${E_PASTA} ${base}.gperf ${base}.bin ${E_NAMESPACE} ${E_FUNCAO}
    COMMAND ${GPERF} --output-file=${base}.cpp ${base}.gperf
    DEPENDS embutir ${arquivos}
    COMMENT "Embutindo ${E_PASTA}"
    VERBATIM)
  add_library(${alvo} STATIC ${base}.cpp)
  # The generated index is gperf's code: warnings there are not ours to fix.
  target_compile_options(${alvo} PRIVATE -w)
  target_include_directories(${alvo} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
