#pragma once
// Keeps the network's game server in the game's own server list, servers.dat.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "instalador/nbt.hpp"
#include "sistema/raiz.hpp"

namespace configuracao {
struct Configuracao;
}

namespace instalador {

struct EnderecosDoJogo {
  std::string atual;                   // host + ":25603"
  std::array<std::string, 3> antigos;  // lower case: former host with port, without, current host without
};
EnderecosDoJogo enderecos_do_jogo(const configuracao::Configuracao& c);

struct ServidorSalvo {
  std::string ip;  // first "ip" member that is a String; empty when none
  std::vector<std::pair<std::string, TagNbt>> tags;
};

// First root member named "servers".
const TagNbt* achar_lista_servers(const std::vector<std::pair<std::string, TagNbt>>& membros);
// The next item and its ip, or nothing when the item is not a Compound.
std::optional<ServidorSalvo> proximo_servidor(const TagNbt& item);
// Every item as an entry, or nothing when any item is not a Compound.
std::optional<std::vector<ServidorSalvo>> coletar_servidores(const std::vector<TagNbt>& itens);

enum class ResultadoServers { sem_mudanca, gravado, intocado };

// Reads R/servers.dat, moves former addresses to the current one, keeps one entry of it
// (inserting the network's when there is none) and replaces the file through
// servers.dat.quorvel when something changed. Any doubt about the file leaves it untouched.
// The root's name and its other members are kept.
ResultadoServers atualizar_servers_dat(const sistema::Raiz& raiz, const EnderecosDoJogo& enderecos);

}  // namespace instalador
