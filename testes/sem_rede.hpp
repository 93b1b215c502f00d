#pragma once
// For tests that hand the launcher an outside address on purpose: the calling process moves
// to a network namespace of its own with no interface up, so even a broken guard reaches
// nothing. Returns false where the kernel refuses (the caller then skips).
#include <sched.h>

namespace testes {

inline bool sem_rede() {
  // Unprivileged users get a namespace through a user namespace of their own.
  return ::unshare(CLONE_NEWNET) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
}

}  // namespace testes
