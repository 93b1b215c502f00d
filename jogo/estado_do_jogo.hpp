#pragma once
// Process-wide state of the running game: read by the local endpoint, the commands and the
// option profiles; written only by the game launch and its watcher.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace jogo {

// True from just before the game process starts until its watcher sees it end.
extern std::atomic<bool> jogo_rodando;

// The secret of the running game's launch; never on disk, never sent to the page.
class SegredoDeLancamento {
 public:
  std::optional<std::string> ler() const {
    std::lock_guard l(m_);
    return v_;
  }
  void definir(std::optional<std::string> v) {
    std::lock_guard l(m_);
    v_ = std::move(v);
  }

 private:
  mutable std::mutex m_;
  std::optional<std::string> v_;
};
SegredoDeLancamento& segredo_de_lancamento();

}  // namespace jogo
