#pragma once
// Which vendor URLs may be requested and which names may become paths under the data root.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace configuracao {
struct Configuracao;
}

namespace instalador {

// "https://" + host + "/" for the six vendor hosts, in the allow-list order.
using Prefixos = std::array<std::string, 6>;
Prefixos prefixos_permitidos(const configuracao::Configuracao& c);

// True when the URL may be requested: valid UTF-8 without "@", "\", space, LF or CR, and
// beginning byte for byte with one of the prefixes. Every prefix ends with "/" right after
// the host, so a longer host that merely starts with an allowed one does not pass.
bool url_permitida(const Prefixos& prefixos, std::string_view url);

// A relative path made of non-empty segments other than "." and "..", with no "\", ":" or NUL;
// nothing otherwise.
std::optional<std::filesystem::path> caminho_relativo_seguro(std::string_view texto);

// The text after the last "/" or "\"; "", "." and ".." give "".
std::string ultimo_segmento(std::string_view texto);

}  // namespace instalador
