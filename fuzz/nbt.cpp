// servers.dat: the whole-file NBT reader, the server list walk, and the writer, whose output
// reads back to the same tree.
#include "instalador/nbt.hpp"
#include "fuzz/alvo.hpp"
#include "instalador/servidores.hpp"

QUORVEL_ALVO_FUZZ(texto) {
  auto raiz = instalador::ler_arquivo_nbt(texto);
  if (!raiz) return;
  if (const auto* servers = instalador::achar_lista_servers(raiz->conteudo.membros))
    if (const auto* lista = std::get_if<instalador::ListaNbt>(&servers->valor))
      (void)instalador::coletar_servidores(lista->itens);
  const auto escrito = instalador::escrever_arquivo_nbt(*raiz);
  const auto relido = instalador::ler_arquivo_nbt(escrito);
  EXIGIR(relido && relido->nome == raiz->nome && relido->conteudo == raiz->conteudo);
}
