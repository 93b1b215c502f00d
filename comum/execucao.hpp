#pragma once
// The process's async run time: a fixed pool of task workers (one per hardware thread, at
// least 2) and a blocking pool for work that waits (HTTP calls, long polls, installs). The
// blocking pool starts a thread whenever no idle one is free, so a few long waits never
// starve short requests; idle threads end after a while. Both pools are created on first
// use and live until the process ends. A thread that cannot be created ends the process at
// once. An exception escaping a job is dropped; callers that need an answer catch their own.
#include <cstddef>
#include <functional>

namespace comum {

using Trabalho = std::move_only_function<void()>;

// Runs `fn` on a worker thread of the task pool; returns at once.
void executar_tarefa(Trabalho fn);

// Runs `fn` on a thread of the blocking pool; returns at once.
void executar_bloqueante(Trabalho fn);

// Number of task workers.
std::size_t trabalhadores_de_tarefa();

}  // namespace comum
