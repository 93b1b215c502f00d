#pragma once
// Runs a function in a forked child, so a test can kill it, limit it or change its mounts
// without touching the test process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace testes {

// What the child's function returned, how the child ended (waitpid's status) and its peak
// resident memory in MiB.
struct Filho {
  std::string saida;
  int estado = 0;
  long mib = 0;
};

inline Filho no_filho(const std::function<std::string()>& f) {
  int tubo[2];
  if (::pipe(tubo) != 0) return {"<sem tubo>"};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tubo[0]);
    auto r = f();
    (void)!::write(tubo[1], r.data(), r.size());
    std::_Exit(0);
  }
  ::close(tubo[1]);
  Filho filho;
  char buf[4096];
  for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;) filho.saida.append(buf, static_cast<size_t>(n));
  ::close(tubo[0]);
  rusage uso{};
  ::wait4(pid, &filho.estado, 0, &uso);
  filho.mib = uso.ru_maxrss / 1024;
  return filho;
}

}  // namespace testes
