#pragma once
// A private data root whose texturepacks folder the tests fill with ZIP and folder packs.
#include <filesystem>
#include <string>

#include "gerador.hpp"
#include "testes/jogo/pasta_temporaria.hpp"

namespace testes {

class PastaDePacotes : public PastaTemporaria {
 protected:
  std::filesystem::path pacotes() const { return raiz_ / "texturepacks"; }
  void zip(const std::string& nome, const gerador::Entradas& e) const { gravar(pacotes() / nome, gerador::zip(e)); }
  void pasta(const std::string& nome, const gerador::Entradas& e) const {
    for (auto& [n, d] : e) gravar(pacotes() / nome / n, d);
  }
};

}  // namespace testes
