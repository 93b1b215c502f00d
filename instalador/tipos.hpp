#pragma once
// Records shared by the installer, its download workers and the install command.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace instalador {

struct ArquivoCliente {
  std::string url;
  std::string sha1;               // 40 hexadecimal digits
  std::filesystem::path destino;  // under the data root
  std::uint64_t tamanho = 0;      // 0: the manifest gave none
  bool nativo = false;            // a natives archive, unpacked after the downloads
  bool executavel = false;        // a runtime file marked executable
  // Runtime files: the folder the file must really lie in; its folder is written only when no
  // link on the way leads elsewhere. Empty: not checked.
  std::filesystem::path dentro_de;
};

struct ProgressoInstalacao {
  std::string etapa;
  std::uint32_t feitos = 0;
  std::uint32_t total = 0;
  float baixado_mb = 0;
};

struct ResultadoInstalacao {
  std::optional<std::string> erro;
  std::uint32_t baixados = 0;
  std::uint32_t total = 0;
  bool ok = false;
  bool java_proprio = false;
};

}  // namespace instalador
