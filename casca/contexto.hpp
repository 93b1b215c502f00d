#pragma once
// What the shell is assembled from: identity, windows, security policy, capability list,
// plug-in settings, icon and assets. Plain data; the launcher fills it (app/contexto).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "casca/ativos.hpp"

namespace casca {

// The page's origin on the asset scheme and the command bridge's scheme and origin.
inline constexpr std::string_view ESQUEMA_ATIVOS = "casca";
inline constexpr std::string_view ORIGEM_PAGINA = "casca://localhost";
inline constexpr std::string_view ESQUEMA_IPC = "casca-ipc";
inline constexpr std::string_view ORIGEM_IPC = "casca-ipc://localhost";
inline constexpr std::string_view CABECALHO_CHAVE = "x-casca-chave";

struct ConfigJanela {
  std::string rotulo;
  std::string pagina = "index.html";
  std::string titulo;
  double largura = 800;
  double altura = 600;
  bool criar_no_inicio = true;
  bool centralizada = false;
  bool redimensionavel = true;
  bool decoracoes = true;
  bool sombra = true;
  bool visivel = true;
  bool focada = true;
  bool maximizavel = true;
  bool minimizavel = true;
  bool fechavel = true;
  bool arrastar_arquivos = true;
};

struct Icone {
  int largura = 0;
  int altura = 0;
  std::vector<std::uint8_t> rgba;  // largura * altura * 4 bytes, rows top to bottom
};

struct ConfigAtualizador {
  std::vector<std::string> endpoints;
  std::string chave_publica;
  std::string modo_instalacao;
};

// Test builds only: the web view's way to the test servers, as the native HTTPS client has it.
// Every address goes through the proxy; the certificate is trusted for the listed hosts only.
struct RedeDeTeste {
  std::string proxy;            // "http://127.0.0.1:port"; empty: the system's own network
  std::string certificado_pem;  // the test servers' certificate (PEM file)
  std::vector<std::string> hosts;
};

struct Contexto {
  std::string nome_produto;
  std::string versao;
  std::string identificador;
  std::vector<ConfigJanela> janelas;
  std::string csp;                      // the page's policy; the shell adds its script digests
  std::vector<std::string> capacidade;  // shell commands the page may call, "grupo:comando"
  std::string padrao_abrir;             // the link opener's pattern (whole-URL match)
  std::string site;                     // origin the page builds its links on (__CASCA__.site)
  ConfigAtualizador atualizador;
  Icone icone;
  const TabelaDeAtivos* ativos = nullptr;
  // Test builds only: a WebDriver session may drive the first window's web view.
  bool automacao = false;
  RedeDeTeste rede_de_teste;
};

}  // namespace casca
