#pragma once
// Turns the vendor's documents into the list of files to install. Pure: no network, no disk.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comum/json_fwd.hpp"
#include "instalador/caminhos.hpp"
#include "instalador/tipos.hpp"
#include "sistema/raiz.hpp"

namespace instalador {

// One row of the LWJGL substitution: the manifest's file name and the newer build taken instead.
struct TrocaLwjgl {
  std::string nome_manifesto;
  std::string caminho_repositorio;
  std::string sha1;
  std::uint64_t tamanho;
};

// What differs between the operating systems the client can be installed for.
struct Plataforma {
  std::string os;              // name matched by library rules and /natives/<os>
  std::string chave_runtime;   // member of the Java-runtime index
  std::filesystem::path java;  // the runtime's launcher, relative to R/java
  std::vector<TrocaLwjgl> trocas;
};
Plataforma plataforma_linux();
Plataforma plataforma_windows();
// The platform this build installs for.
Plataforma plataforma_do_produto();
// The product's platform with the substitute table of the settings when they give one (test
// builds pointed at a fake vendor); an unreadable table keeps the pinned one.
Plataforma plataforma_da_configuracao(const configuracao::Configuracao& c);

struct Origens {
  std::string manifesto_versoes;
  std::string runtime_java;
  std::string recursos;     // asset-object origin, no trailing "/"
  std::string bibliotecas;  // library repository origin, no trailing "/"
  Prefixos prefixos_permitidos;
  Plataforma plataforma;
};
Origens origens_de(const configuracao::Configuracao& c, Plataforma plataforma);

std::optional<std::string> texto_no_ponteiro(const comum::json& valor, std::string_view ponteiro);
std::string erro_sem_indice_de_sons();

// The rules verdict for one library on the given os name.
bool biblioteca_incluida(const comum::json& biblioteca, std::string_view os);

// Replaces url, sha1, size and file name when the name is in the table; gives the file name.
std::string trocar_lwjgl(ArquivoCliente& arquivo, const std::string& nome, const Origens& origens);

struct PlanoDoJogo {
  std::vector<ArquivoCliente> arquivos;  // client jar first, then libraries and natives
  std::vector<std::string> nomes_classpath;
};
// Client jar and libraries from the version document.
std::expected<PlanoDoJogo, std::string> planejar_jogo(const comum::json& versao, const sistema::Raiz& raiz,
                                                      const Origens& origens);

// Asset objects from the asset index (bad names or hashes skipped).
std::vector<ArquivoCliente> planejar_recursos(const comum::json& indice, const sistema::Raiz& raiz,
                                              const Origens& origens);

struct LinkRuntime {
  std::filesystem::path caminho;  // under R/java
  std::filesystem::path alvo;     // as the manifest gives it, relative to the link's folder
};
struct PlanoRuntime {
  std::vector<ArquivoCliente> arquivos;
  std::vector<std::filesystem::path> pastas;
  std::vector<LinkRuntime> links;  // only those whose target stays inside R/java
};
PlanoRuntime planejar_runtime(const comum::json& manifesto, const sistema::Raiz& raiz);

// Keeps the first entry of each (destino, nativo) pair, in order.
std::vector<ArquivoCliente> deduplicar(std::vector<ArquivoCliente> arquivos);

// Names joined by "\n", no line break after the last.
std::string texto_bibliotecas(const std::vector<std::string>& nomes);

}  // namespace instalador
