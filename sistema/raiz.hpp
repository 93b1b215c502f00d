#pragma once
// The one owner of the data root's layout: every file and folder name under the data root
// and under the agent folder. The launcher, the game and the agent share these names, so
// nothing else joins a literal name to the root.
#include <concepts>
#include <filesystem>
#include <string>
#include <utility>

#include "comum/temporarios.hpp"

namespace sistema {

class Raiz {
 public:
  // Implicit: any data-root path is a data root (tests hand their temporary folders in).
  template <class T>
    requires std::constructible_from<std::filesystem::path, T&&>
  Raiz(T&& pasta) : pasta_(std::forward<T>(pasta)) {}  // NOLINT(google-explicit-constructor)

  const std::filesystem::path& pasta() const { return pasta_; }

  // The game client and what the installer lays out beside it.
  std::filesystem::path cliente_jar() const { return pasta_ / "cliente.jar"; }
  std::filesystem::path bibliotecas() const { return pasta_ / "libraries"; }               // class-path jars, flat
  std::filesystem::path bibliotecas_nativas() const { return bibliotecas() / "nativos"; }  // natives jars
  std::filesystem::path nativos() const { return pasta_ / "natives"; }                     // unpacked, flat
  std::filesystem::path recursos() const { return pasta_ / "resources"; }
  std::filesystem::path java() const { return pasta_ / "java"; }  // private runtime
  std::filesystem::path lista_de_bibliotecas() const { return pasta_ / "bibliotecas.txt"; }
  std::filesystem::path lista_de_bibliotecas_temporario() const { return novo(lista_de_bibliotecas()); }
  // Size and SHA-1 of every file the last unpack put in nativos(), checked at every start.
  std::filesystem::path lista_de_nativos() const { return pasta_ / "nativos.json"; }
  std::filesystem::path lista_de_nativos_temporario() const { return novo(lista_de_nativos()); }
  std::filesystem::path servers_dat() const { return pasta_ / "servers.dat"; }
  std::filesystem::path servers_dat_temporario() const { return do_launcher(servers_dat()); }

  // The game's own files.
  std::filesystem::path options_txt() const { return pasta_ / "options.txt"; }
  std::filesystem::path options_txt_temporario() const { return do_launcher(options_txt()); }
  std::filesystem::path prints() const { return pasta_ / "screenshots"; }
  std::filesystem::path pacotes_de_textura() const { return pasta_ / "texturepacks"; }
  std::filesystem::path originais_de_textura() const { return pacotes_de_textura() / "originais"; }

  // The launcher's files.
  std::filesystem::path preferencias() const { return pasta_ / "preferencias.json"; }
  std::filesystem::path preferencias_temporario() const { return temporario(preferencias()); }
  std::filesystem::path agente_jar() const { return pasta_ / "korrin-cliente.jar"; }
  std::filesystem::path agente_jar_temporario() const { return novo(agente_jar()); }

  // The agent folder: what the launcher and the agent exchange.
  std::filesystem::path pasta_agente() const { return pasta_ / "quorvel"; }
  std::filesystem::path config_properties() const { return pasta_agente() / "config.properties"; }
  std::filesystem::path config_properties_temporario() const { return novo(config_properties()); }
  std::filesystem::path launcher_json() const { return pasta_agente() / "launcher.json"; }
  std::filesystem::path launcher_json_temporario() const { return temporario(launcher_json()); }
  std::filesystem::path perfis_json() const { return pasta_agente() / "perfis.json"; }
  std::filesystem::path perfis_json_temporario() const { return temporario(perfis_json()); }
  std::filesystem::path opcoes_pendentes() const { return pasta_agente() / "opcoes-pendentes.txt"; }
  std::filesystem::path opcoes_pendentes_temporario() const { return temporario(opcoes_pendentes()); }
  std::filesystem::path textura_properties() const { return pasta_agente() / "textura.properties"; }
  std::filesystem::path textura_properties_temporario() const { return oculto(textura_properties()); }
  std::filesystem::path texturas_json() const { return pasta_agente() / "texturas.json"; }
  std::filesystem::path texturas_json_temporario() const { return oculto(texturas_json()); }

  // The wardrobe: the worn skin, the imported ones, the chosen cape and wings, the saved looks,
  // and the catalogue and images the agent writes.
  std::filesystem::path skin_png() const { return pasta_agente() / "skin.png"; }
  std::filesystem::path skin_png_temporario() const { return oculto(skin_png()); }
  std::filesystem::path pasta_skins() const { return pasta_agente() / "skins"; }
  std::filesystem::path lista_skins() const { return pasta_skins() / "lista.json"; }
  std::filesystem::path lista_skins_temporario() const { return temporario(lista_skins()); }
  std::filesystem::path visual_properties() const { return pasta_agente() / "visual.properties"; }
  std::filesystem::path visual_properties_temporario() const { return oculto(visual_properties()); }
  std::filesystem::path visuais_json() const { return pasta_agente() / "visuais.json"; }
  std::filesystem::path visuais_json_temporario() const { return oculto(visuais_json()); }
  std::filesystem::path guarda_roupa_json() const { return pasta_agente() / "guarda-roupa.json"; }
  std::filesystem::path cache_capas() const { return pasta_agente() / "cache-capas"; }

 private:
  // The temporary beside each file, by the suffix its writer has always used (comum/temporarios.hpp).
  static std::filesystem::path temporario(const std::filesystem::path& arquivo) {
    return comum::com_sufixo(arquivo, comum::SUFIXO_TEMPORARIO);
  }
  static std::filesystem::path novo(const std::filesystem::path& arquivo) {
    return comum::com_sufixo(arquivo, comum::SUFIXO_NOVO);
  }
  static std::filesystem::path do_launcher(const std::filesystem::path& arquivo) {
    return comum::com_sufixo(arquivo, comum::SUFIXO_DO_LAUNCHER);
  }
  // Hidden as well, as the writers of these agent files have always named them.
  static std::filesystem::path oculto(const std::filesystem::path& arquivo) {
    return arquivo.parent_path() / ("." + arquivo.filename().string() + std::string(comum::SUFIXO_TEMPORARIO));
  }
  std::filesystem::path pasta_;
};

}  // namespace sistema
