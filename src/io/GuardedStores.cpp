#include "io/GuardedStores.h"

#ifdef _WIN32

namespace padloom::io {

// A mapped file cannot be cut on Windows, so a store never reaches past its end.
bool RunStores(void (*stores)(void* context), void* context) {
  stores(context);
  return true;
}

}  // namespace padloom::io

#else

#include <setjmp.h>
#include <signal.h>

#include <mutex>

namespace padloom::io {
namespace {

// Where a bus error during the stores of this thread returns to; none outside RunStores.
thread_local sigjmp_buf* t_return = nullptr;
struct sigaction g_previous {};

void OnBusError(int signal, siginfo_t* info, void* ucontext) {
  if (t_return != nullptr) {
    siglongjmp(*t_return, 1);
  }
  // Not ours: whoever handled it before does, or the signal ends the program as it would have.
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
    g_previous.sa_sigaction(signal, info, ucontext);
    return;
  }
  if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN &&
      g_previous.sa_handler != nullptr) {
    g_previous.sa_handler(signal);
    return;
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void InstallHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
  });
}

}  // namespace

bool RunStores(void (*stores)(void* context), void* context) {
  InstallHandler();
  sigjmp_buf here;
  if (sigsetjmp(here, 1) != 0) {
    t_return = nullptr;
    return false;
  }
  t_return = &here;
  stores(context);
  t_return = nullptr;
  return true;
}

}  // namespace padloom::io

#endif
