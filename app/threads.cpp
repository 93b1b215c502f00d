/*
 * Carries a std::function through pthread_create's single void pointer: iniciar_thread moves it to
 * the heap, and rodar takes it back on the new thread and frees it once the body returns.
 * iniciar_thread_solta builds on that and detaches the thread.
 */
#include "app/threads.hpp"

#include <cstdlib>
#include <memory>

namespace app {

namespace {
void* rodar(void* dado) {
  std::unique_ptr<std::function<void()>> corpo(static_cast<std::function<void()>*>(dado));
  (*corpo)();
  return nullptr;
}
}  // namespace

std::optional<pthread_t> iniciar_thread(std::function<void()> corpo, std::size_t pilha) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return std::nullopt;
  if (pthread_attr_setstacksize(&attr, pilha) != 0) {
    pthread_attr_destroy(&attr);
    return std::nullopt;
  }
  auto* dado = new std::function<void()>(std::move(corpo));
  pthread_t t;
  int r = pthread_create(&t, &attr, &rodar, dado);
  pthread_attr_destroy(&attr);
  if (r != 0) {
    // No thread exists to run rodar, so ownership is still here.
    delete dado;
    return std::nullopt;
  }
  return t;
}

void iniciar_thread_solta(std::function<void()> corpo, std::size_t pilha) {
  auto t = iniciar_thread(std::move(corpo), pilha);
  if (!t) std::_Exit(1);
  pthread_detach(*t);
}

}  // namespace app
