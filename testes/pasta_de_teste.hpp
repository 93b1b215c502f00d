#pragma once
// A fresh folder of the test's own under the system's temporary folder, removed with the
// object (also when an assertion ends the test early), read-only parts included.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace testes {

class PastaDeTeste {
 public:
  // "q-<nome>-<process id>-<counter>": tests of one binary and binaries run at once never share one.
  explicit PastaDeTeste(const std::string& nome) {
    static std::atomic<int> contador{0};
    caminho_ = std::filesystem::temp_directory_path() /
               ("q-" + nome + "-" + std::to_string(::getpid()) + "-" + std::to_string(contador++));
    std::filesystem::remove_all(caminho_);
    std::filesystem::create_directories(caminho_);
  }
  PastaDeTeste(const PastaDeTeste&) = delete;
  PastaDeTeste& operator=(const PastaDeTeste&) = delete;
  ~PastaDeTeste() {
    std::error_code ec;
    std::filesystem::permissions(caminho_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(caminho_, ec);
  }
  const std::filesystem::path& caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

}  // namespace testes
