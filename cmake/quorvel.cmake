# Shared build rules: one static library per module folder, one test binary per module.

set(QUORVEL_AVISOS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wunused -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
if(QUORVEL_WERROR)
  list(APPEND QUORVEL_AVISOS -Werror)
endif()

# quorvel_modulo(<nome> FONTES ... DEPENDE ...)
function(quorvel_modulo nome)
  cmake_parse_arguments(M "" "" "FONTES;DEPENDE" ${ARGN})
  add_library(quorvel_${nome} STATIC ${M_FONTES})
  target_compile_options(quorvel_${nome} PRIVATE ${QUORVEL_AVISOS})
  target_include_directories(quorvel_${nome} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/gerado)
  target_link_libraries(quorvel_${nome} PUBLIC ${M_DEPENDE})
  if(QUORVEL_TESTES)
    target_compile_definitions(quorvel_${nome} PUBLIC QUORVEL_TESTES=1)
  endif()
endfunction()

# quorvel_testes(<modulo> FONTES ... DEPENDE ... [ROTULOS ...])
function(quorvel_testes modulo)
  cmake_parse_arguments(T "" "" "FONTES;DEPENDE;ROTULOS" ${ARGN})
  set(alvo testes_${modulo})
  add_executable(${alvo} ${T_FONTES})
  target_compile_options(${alvo} PRIVATE ${QUORVEL_AVISOS})
  target_link_libraries(${alvo} PRIVATE ${T_DEPENDE} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${alvo} PRIVATE
    QUORVEL_FONTE="${PROJECT_SOURCE_DIR}" QUORVEL_BINARIO="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${alvo} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${modulo};${T_ROTULOS}")
endfunction()

# quorvel_bench(<nome> FONTES ... DEPENDE ...): a bench program, built with the tests and run by hand.
function(quorvel_bench nome)
  cmake_parse_arguments(B "" "" "FONTES;DEPENDE" ${ARGN})
  add_executable(${nome} ${B_FONTES})
  target_compile_options(${nome} PRIVATE ${QUORVEL_AVISOS})
  target_link_libraries(${nome} PRIVATE ${B_DEPENDE})
endfunction()

# Gives a test binary the build's JDK folder and the stand-in game's jar (it starts the game).
function(quorvel_testes_com_jogo alvo)
  get_filename_component(java_real ${Java_JAVA_EXECUTABLE} REALPATH)
  get_filename_component(java_bin ${java_real} DIRECTORY)
  get_filename_component(java_home ${java_bin} DIRECTORY)
  add_dependencies(${alvo} jogo_falso)
  target_compile_definitions(${alvo} PRIVATE
    QUORVEL_JAVA_HOME="${java_home}" QUORVEL_JOGO_FALSO_JAR="${PROJECT_BINARY_DIR}/testes/jogo-falso/jogo-falso.jar")
endfunction()

# Browser and end-to-end tests each start a browser or a launcher with its web processes; at
# most QUORVEL_FAIXAS_DE_INTERFACE of them run at once, whatever ctest's -j. Each test takes
# one lane, in turn; a lane is a ctest resource lock, so plain ctest honours it too.
set(QUORVEL_FAIXAS_DE_INTERFACE 2 CACHE STRING "How many browser or end-to-end tests may run at once")
function(quorvel_faixa_de_interface teste)
  # Not named n: if() takes a bare N as the false constant, which put every test in lane 0.
  get_property(contagem GLOBAL PROPERTY quorvel_testes_de_interface)
  if("${contagem}" STREQUAL "")
    set(contagem 0)
  endif()
  math(EXPR faixa "${contagem} % ${QUORVEL_FAIXAS_DE_INTERFACE}")
  math(EXPR contagem "${contagem} + 1")
  set_property(GLOBAL PROPERTY quorvel_testes_de_interface ${contagem})
  set_tests_properties(${teste} PROPERTIES RESOURCE_LOCK interface-${faixa})
endfunction()
