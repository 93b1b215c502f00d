#pragma once
// Nicks as the API may send them, against the game's rule (1 to 16 of A-Z, a-z, 0-9, `_`).
#include <string>
#include <vector>

namespace testes {

struct CasoDeNick {
  const char* caso;
  std::string nick;
  bool valido;
};

inline const std::vector<CasoDeNick>& casos_de_nick() {
  static const std::vector<CasoDeNick> casos = {
      {"uma opcao", "--x", false},
      {"a pasta do jogo", "--gameDir=/outra", false},
      {"vazio", "", false},
      {"um espaco", "Ana Maria", false},
      {"17 caracteres", std::string(17, 'a'), false},
      {"letra acentuada", "Jo\xC3\xA3o", false},
      {"fim de linha", "Ana\n", false},
      {"16 caracteres", "Abc_0123456789_Z", true},
      {"valido", "Ana_99", true},
  };
  return casos;
}

}  // namespace testes
