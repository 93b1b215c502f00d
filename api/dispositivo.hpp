#pragma once
// The device fingerprint: four machine identifiers, each reduced to a salted SHA-256 digest.
// Only digests leave the process; the raw identifiers live only while the record is built.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"

namespace api {

struct ParteImpressao {
  std::string nome;    // "smbios", "maquina", "volume" or "mac"
  std::string resumo;  // 64 lower-case hex
  bool lido = false;
  bool operator==(const ParteImpressao&) const = default;
};

struct ImpressaoDispositivo {
  std::string hwid;   // 64 lower-case hex
  std::string curto;  // first 8 characters of hwid
  std::vector<ParteImpressao> partes;
  std::string plataforma;
  bool operator==(const ImpressaoDispositivo&) const = default;
};

// Where the four identifiers come from; each is nothing when it cannot be read.
class FonteDeIdentificadores {
 public:
  virtual ~FonteDeIdentificadores() = default;
  virtual std::optional<std::string> smbios() = 0;   // the system UUID
  virtual std::optional<std::string> maquina() = 0;  // the installation's id
  virtual std::optional<std::string> volume() = 0;   // the system volume's id
  virtual std::optional<std::string> mac() = 0;      // first physical interface, "AA-BB-CC-DD-EE-FF"
};

// Linux: files only, under `raiz` ("/" normally): /etc/machine-id (else
// /var/lib/dbus/machine-id), /sys/class/dmi/id/product_uuid, the root file system's UUID
// (/proc/self/mountinfo and /dev/disk/by-uuid) and the MAC of the lowest-ifindex interface
// under /sys/class/net that has a device (physical) and is not loopback.
class FonteLinux : public FonteDeIdentificadores {
 public:
  explicit FonteLinux(std::filesystem::path raiz = "/") : raiz_(std::move(raiz)) {}
  std::optional<std::string> smbios() override;
  std::optional<std::string> maquina() override;
  std::optional<std::string> volume() override;
  std::optional<std::string> mac() override;

 private:
  std::filesystem::path raiz_;
};

inline constexpr std::string_view PLATAFORMA = "linux x86_64";

// The build's salt (21 printable ASCII characters).
std::string_view sal_do_dispositivo();

// Reads the four identifiers in order and digests them with `sal`. Never fails.
ImpressaoDispositivo calcular_impressao(FonteDeIdentificadores& fonte, std::string_view sal);

// A record computed once: concurrent first callers wait for the one computation.
class ImpressaoUnica {
 public:
  ImpressaoDispositivo obter(FonteDeIdentificadores& fonte, std::string_view sal) {
    std::call_once(uma_vez_, [&] { valor_ = calcular_impressao(fonte, sal); });
    return valor_;
  }

 private:
  std::once_flag uma_vez_;
  ImpressaoDispositivo valor_;
};

// The process's fingerprint, from FonteLinux and the build's salt, computed on first call.
ImpressaoDispositivo obter_impressao();

// The sign-in member `dispositivo`: hwid, plataforma, partes (no `curto`, no raw identifier).
comum::json json_do_dispositivo(const ImpressaoDispositivo& d);

// The whole record for the account page: hwid, curto, partes, plataforma.
comum::json_ordenado para_json(const ImpressaoDispositivo& d);

}  // namespace api
