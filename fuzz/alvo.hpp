#pragma once
// What every fuzz target shares: the input as text, and a property check whose failure ends
// the run with a report, so libFuzzer keeps the input as a reproducer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define QUORVEL_ALVO_FUZZ(texto)                                                \
  static void quorvel_alvo(std::string_view texto);                             \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) { \
    quorvel_alvo(std::string_view(reinterpret_cast<const char*>(d), n));        \
    return 0;                                                                   \
  }                                                                             \
  static void quorvel_alvo(std::string_view texto)

#define EXIGIR(condicao)                                                                       \
  do {                                                                                         \
    if (!(condicao)) {                                                                         \
      std::fprintf(stderr, "propriedade falhou: %s (%s:%d)\n", #condicao, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)
