#pragma once
// The Play tab's public data: the API's server status, the forum's latest news, and the game
// server measured directly with the game's legacy server-list ping. None of these fails: any
// error gives a neutral record (for the status, one that says it is unknown).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"

namespace configuracao {
struct Configuracao;
}

namespace api {

struct EstadoServidor {
  std::uint32_t online = 0;
  float tps = 0.0f;
  std::uint32_t ping = 0;  // always 0: the page takes the ping from the measurement
  bool aberto = false;
  // The reply said whether the server is up (`no_ar`). False when the status could not be read:
  // that is no maintenance, and the page keeps the last state it knew.
  bool conhecido = false;
  bool operator==(const EstadoServidor&) const = default;
};

struct Novidade {
  std::string data;  // "5 mar"
  std::string titulo;
  std::string etiqueta = "ANÚNCIO";
  std::string url;
  std::optional<std::string> banner;
  std::string resumo;
  std::uint32_t reacoes = 0;
  std::uint32_t comentarios = 0;
  bool operator==(const Novidade&) const = default;
};

struct MedicaoServidor {
  bool alcancado = false;
  std::uint32_t ping = 0;  // milliseconds the connect took, at least 1 when reached
  std::uint32_t online = 0;
  std::uint32_t maximo = 0;
  std::string versao;
  bool operator==(const MedicaoServidor&) const = default;
};

// Readers of the API's replies (anything of the wrong shape gives defaults).
EstadoServidor ler_estado_servidor(const comum::json& resposta);
std::vector<Novidade> ler_novidades(const comum::json& resposta);
// "5 mar" from an ISO-8601 date text; "" when it has fewer than 10 bytes.
std::string data_curta(std::string_view criado_em);

// GET /publico/status and /publico/forum/novidades, no token.
EstadoServidor buscar_estado_servidor(const configuracao::Configuracao& c);
std::vector<Novidade> buscar_novidades(const configuracao::Configuracao& c);

// The legacy ping to host:porta. Blocks for at most 2.5 s to connect plus 2.5 s per stalled
// read or write.
MedicaoServidor pingar_servidor(const std::string& host, int porta);

// Big-endian UTF-16 code units as text; unpaired surrogates become U+FFFD.
std::u16string unidades_utf16_be(std::string_view bytes);
// The server-list reply text ("§1", protocol, version, motd, online, limit, split at U+0000)
// read into the record's online, maximo and versao; nothing when it does not read.
std::optional<MedicaoServidor> ler_resposta_de_ping(std::u16string_view texto);

comum::json_ordenado para_json(const EstadoServidor& e);
comum::json_ordenado para_json(const std::vector<Novidade>& lista);
comum::json_ordenado para_json(const MedicaoServidor& m);

}  // namespace api
