#pragma once
// The process's blocking pool, for work that waits (HTTP calls, long polls, installs, reading
// packs). It starts a thread whenever no idle one is free, so a few long waits never starve
// short requests; idle threads end after a while. The pool is created on first use and lives
// until the process ends. A thread that cannot be created ends the process at once. An
// exception escaping a job is dropped; callers that need an answer catch their own.
#include <cstddef>
#include <functional>

namespace comum {

using Trabalho = std::move_only_function<void()>;

// Runs `fn` on a thread of the blocking pool; returns at once.
void executar_bloqueante(Trabalho fn);

}  // namespace comum
