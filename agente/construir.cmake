# Builds korrin-cliente.jar and its C++ embedding from scratch, so no stale class file is packed.
# Called by agente/CMakeLists.txt with -D for JAVA, JAVAC, ASM, JINPUT, REFERENCIA, FONTE, BIN.
set(ferr ${BIN}/ferramentas)
set(stubs ${BIN}/stubs)
set(conteudo ${BIN}/conteudo)
file(REMOVE_RECURSE ${ferr} ${BIN}/stubs-fontes ${stubs} ${conteudo})
file(MAKE_DIRECTORY ${ferr} ${stubs} ${conteudo})

set(javac_comum -encoding UTF-8 -Xlint:all -Werror)
function(rodar)
  execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

file(GLOB fontes_ferr ${FONTE}/ferramentas/*.java)
rodar(${JAVAC} ${javac_comum} -cp ${ASM} -d ${ferr} ${fontes_ferr})

# Every game name of the table must be the real client's, with the role the agent gives it.
rodar(${JAVA} -cp ${ferr}:${ASM} ConferirMapa ${REFERENCIA} ${FONTE}/stubs/membros.txt)
rodar(${JAVA} -cp ${ferr}:${ASM} GerarStubs ${FONTE}/stubs/membros.txt ${stubs})

# Stubs stay on the class path only: -implicit:none keeps javac from writing them beside ours.
file(GLOB_RECURSE fontes_agente ${FONTE}/fontes/*.java)
rodar(${JAVAC} ${javac_comum} --release 8 -implicit:none -cp ${ASM}:${stubs}:${JINPUT} -d ${conteudo} ${fontes_agente})

# The game brings ASM 4.1; we compile against a newer one.
rodar(${JAVA} -cp ${ferr}:${ASM} ConferirAsm ${FONTE}/ferramentas/asm-4.1.txt ${conteudo})

rodar(${JAVA} -Djava.awt.headless=true -cp ${ferr} GerarImagens ${conteudo}/quorvel)

rodar(${JAVA} -cp ${ferr} Empacotar --cpp ${BIN}/agente_embutido.cpp ${BIN}/korrin-cliente.jar ${conteudo}
  "Manifest-Version: 1.0"
  "Premain-Class: net.quorvel.cliente.Agente"
  "Implementation-Title: QuorvelCliente"
  "Implementation-Version: 0.20.1")
