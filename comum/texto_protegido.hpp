#pragma once
// An optional text behind its own lock: held only to copy or replace the value, never
// across other work, so readers on any thread see either the old or the new text.
#include <mutex>
#include <optional>
#include <string>

namespace comum {

class TextoProtegido {
 public:
  std::optional<std::string> ler() const {
    std::lock_guard l(m_);
    return v_;
  }
  void definir(std::optional<std::string> v) {
    std::lock_guard l(m_);
    v_ = std::move(v);
  }
  void limpar() { definir(std::nullopt); }

 private:
  mutable std::mutex m_;
  std::optional<std::string> v_;
};

}  // namespace comum
