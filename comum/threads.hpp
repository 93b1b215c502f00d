#pragma once
// The one way the launcher starts a thread. A thread that is never joined and cannot be
// started ends the process at once; a joined one hands its failure to the caller.
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace comum {

using CorpoDeThread = std::move_only_function<void()>;

inline constexpr std::size_t PILHA_PADRAO = 2u << 20;        // 2 MiB
inline constexpr std::size_t PILHA_CONFIGURACAO = 8u << 20;  // 8 MiB

// Starts `corpo` on a new thread with `pilha` bytes of stack, to be joined; nothing when it
// cannot start. An exception escaping `corpo` is dropped.
std::optional<pthread_t> iniciar_thread(CorpoDeThread corpo, std::size_t pilha);

// Starts a thread that is never joined; ends the process at once when it cannot start.
void iniciar_thread_solta(CorpoDeThread corpo, std::size_t pilha = PILHA_PADRAO);

}  // namespace comum
