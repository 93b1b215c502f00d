#pragma once
// The handlers of the commands whose work lies in the subsystem modules, one file per area
// (app/comandos_<area>.cpp). A handler is the only adapter between a table row and its
// subsystem: it alone reads the process's settings, data root and session, calls the
// subsystem's typed functions and builds the reply.
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "app/despachante.hpp"

namespace app::comandos {

// Account (comandos_conta.cpp).
Resposta entrar(const Argumentos& a, ContextoDeComandos& ctx);
Resposta entrar_codigo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta esquecer_desafio(const Argumentos& a, ContextoDeComandos& ctx);
Resposta sessao_ativa(const Argumentos& a, ContextoDeComandos& ctx);
Resposta eu(const Argumentos& a, ContextoDeComandos& ctx);
Resposta impressao_dispositivo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta falha_de_login();
Resposta falha_de_eu();

// The Play tab's public data; never an error towards the page (comandos_servidor.cpp).
Resposta estado_servidor(const Argumentos& a, ContextoDeComandos& ctx);
Resposta novidades(const Argumentos& a, ContextoDeComandos& ctx);
Resposta medir_servidor(const Argumentos& a, ContextoDeComandos& ctx);
Resposta falha_de_estado_servidor();
Resposta falha_de_novidades();
Resposta falha_de_medir_servidor();

// Game installation (comandos_instalacao.cpp).
Resposta preparar_cliente(const Argumentos& a, ContextoDeComandos& ctx);
// One run of the install and check, whatever ran before: the body of preparar_cliente.
Resposta preparar_cliente_agora(ContextoDeComandos& ctx);
Resposta falha_de_preparar_cliente();
Resposta conferir_cliente(const Argumentos& a, ContextoDeComandos& ctx);

// Game launch and settings (comandos_jogo.cpp); iniciar_jogo runs in the blocking pool, as it
// asks the API for a ticket and writes the game's files.
Resposta jogo_aberto(const Argumentos& a, ContextoDeComandos& ctx);
Resposta iniciar_jogo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_preferencias(const Argumentos& a, ContextoDeComandos& ctx);
Resposta salvar_preferencias(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_config_jogo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta salvar_config_jogo(const Argumentos& a, ContextoDeComandos& ctx);
// Held by a launch from its ticket to the game's start, and by the handlers that write the files
// a launch reads and merges (options, pending options, client-module settings).
std::mutex& trava_dos_arquivos_do_jogo();
// The queue of the rows that write the player's files: one call at a time, in the order they
// came, on the blocking pool, the waiting ones holding no thread.
void fila_de_gravacoes(std::move_only_function<void()> corpo);

// Option profiles and screenshots (comandos_perfis_prints.cpp); abrir_prints runs in the
// blocking pool, as finding a program for folders can take seconds.
Resposta perfil_atual(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_perfis(const Argumentos& a, ContextoDeComandos& ctx);
Resposta salvar_perfis(const Argumentos& a, ContextoDeComandos& ctx);
Resposta aplicar_perfil(const Argumentos& a, ContextoDeComandos& ctx);
Resposta listar_prints(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_print(const Argumentos& a, ContextoDeComandos& ctx);
Resposta abrir_prints(const Argumentos& a, ContextoDeComandos& ctx);
Resposta copiar_print(const Argumentos& a, ContextoDeComandos& ctx);

// Skins, capes, wings and saved looks (comandos_visual.cpp); the saves and the list, which
// repairs itself, run in the saves' queue.
Resposta salvar_skin(const Argumentos& a, ContextoDeComandos& ctx);
Resposta skin_atual(const Argumentos& a, ContextoDeComandos& ctx);
Resposta listar_skins(const Argumentos& a, ContextoDeComandos& ctx);
Resposta skin_importada(const Argumentos& a, ContextoDeComandos& ctx);
Resposta importar_skin(const Argumentos& a, ContextoDeComandos& ctx);
Resposta renomear_skin(const Argumentos& a, ContextoDeComandos& ctx);
Resposta excluir_skin(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_guarda_roupa(const Argumentos& a, ContextoDeComandos& ctx);
Resposta imagem_item(const Argumentos& a, ContextoDeComandos& ctx);
Resposta vestir(const Argumentos& a, ContextoDeComandos& ctx);
Resposta ler_visuais(const Argumentos& a, ContextoDeComandos& ctx);
Resposta salvar_visuais(const Argumentos& a, ContextoDeComandos& ctx);
Resposta skin_grande_demais();

// Store, friends and support, all pool commands answering {ok, ...} (comandos_loja.cpp).
Resposta catalogo_loja(const Argumentos& a, ContextoDeComandos& ctx);
Resposta amigos(const Argumentos& a, ContextoDeComandos& ctx);
Resposta foto_amigo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta foto_suporte(const Argumentos& a, ContextoDeComandos& ctx);
Resposta sem_foto();
Resposta suporte(const Argumentos& a, ContextoDeComandos& ctx);
Resposta suporte_anexo(const Argumentos& a, ContextoDeComandos& ctx);
Resposta falha_de_loja();
Resposta corpo_grande_demais();

// Texture packs (comandos_texturas.cpp); listar_texturas, icone_textura and abrir_texturas
// run in the blocking pool; importar_textura and converter_textura wait there for their turn,
// then read the raw body and convert.
Resposta listar_texturas(const Argumentos& a, ContextoDeComandos& ctx);
Resposta falha_de_listar_texturas();
Resposta icone_textura(const Argumentos& a, ContextoDeComandos& ctx);
Resposta sem_icone();
void fila_de_icones(std::move_only_function<void()> corpo);
Resposta usar_textura(const Argumentos& a, ContextoDeComandos& ctx);
Resposta apagar_textura(const Argumentos& a, ContextoDeComandos& ctx);
Resposta abrir_texturas(const Argumentos& a, ContextoDeComandos& ctx);
Resposta importar_textura(const Argumentos& a, ContextoDeComandos& ctx);
Resposta converter_textura(const Argumentos& a, ContextoDeComandos& ctx);
Resposta pacote_grande_demais();
std::shared_ptr<void> lugar_de_importacao();
Resposta fila_de_importacao_cheia();

// The window and the run, all main-thread commands (comandos_janela.cpp): the calling window's
// buttons and sizes, the end of the program, and the local port another program held at start.
Resposta minimizar(const Argumentos& a, ContextoDeComandos& ctx);
Resposta alternar_maximizada(const Argumentos& a, ContextoDeComandos& ctx);
Resposta esconder_janela(const Argumentos& a, ContextoDeComandos& ctx);
Resposta redimensionar(const Argumentos& a, ContextoDeComandos& ctx);
Resposta sair(const Argumentos& a, ContextoDeComandos& ctx);
Resposta porta_local_ocupada(const Argumentos& a, ContextoDeComandos& ctx);

// What kind of program this is, main-thread commands (comandos_modo.cpp): the two flags the page
// asks, which this program always answers false.
Resposta modo_simulado(const Argumentos& a, ContextoDeComandos& ctx);
Resposta versao_de_teste(const Argumentos& a, ContextoDeComandos& ctx);

// Self-update (comandos_atualizacao.cpp).
Resposta verificar_atualizacao(const Argumentos& a, ContextoDeComandos& ctx);
Resposta instalar_atualizacao(const Argumentos& a, ContextoDeComandos& ctx);

// A reply of the subsystem's value, or the rejection with its error text.
template <class T>
Resposta valor_ou_erro(const std::expected<T, std::string>& r) {
  if (!r) return Resposta::erro(r.error());
  if constexpr (std::is_void_v<T>) return Resposta::nulo();
  else return Resposta::valor(para_json(*r));
}

}  // namespace app::comandos
