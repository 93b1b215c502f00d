/*
 * Carries a move-only callable through the pthread interface as a heap pointer: iniciar_thread
 * allocates it, and rodar takes it over on the new thread and frees it when the body ends.
 */
#include "comum/threads.hpp"

#include <cstdlib>
#include <memory>

namespace comum {

namespace {
void* rodar(void* dado) {
  std::unique_ptr<CorpoDeThread> corpo(static_cast<CorpoDeThread*>(dado));
  try {
    (*corpo)();
  } catch (...) {}
  return nullptr;
}
}  // namespace

std::optional<pthread_t> iniciar_thread(CorpoDeThread corpo, std::size_t pilha) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return std::nullopt;
  if (pthread_attr_setstacksize(&attr, pilha) != 0) {
    pthread_attr_destroy(&attr);
    return std::nullopt;
  }
  auto* dado = new CorpoDeThread(std::move(corpo));
  pthread_t t;
  int r = pthread_create(&t, &attr, &rodar, dado);
  pthread_attr_destroy(&attr);
  if (r != 0) {
    // The thread never started, so rodar will not free the body and it is still owned here.
    delete dado;
    return std::nullopt;
  }
  return t;
}

void iniciar_thread_solta(CorpoDeThread corpo, std::size_t pilha) {
  auto t = iniciar_thread(std::move(corpo), pilha);
  if (!t) std::abort();
  pthread_detach(*t);
}

}  // namespace comum
