#pragma once
// Threads with a chosen stack size; failures are values, never exceptions.
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace app {

inline constexpr std::size_t PILHA_PADRAO = 2u << 20;        // 2 MiB
inline constexpr std::size_t PILHA_CONFIGURACAO = 8u << 20;  // 8 MiB

// Starts `corpo` on a new thread with `pilha` bytes of stack; nothing when it cannot start.
std::optional<pthread_t> iniciar_thread(std::function<void()> corpo, std::size_t pilha);

// Starts a thread that is never joined; ends the process at once when it cannot start.
void iniciar_thread_solta(std::function<void()> corpo, std::size_t pilha = PILHA_PADRAO);

}  // namespace app
