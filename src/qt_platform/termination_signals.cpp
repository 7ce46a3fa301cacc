/*
 * A signal handler may do very little, so it only writes a byte to one end of a socket pair. A
 * notifier on the event loop sees the other end become readable and runs the caller's handler
 * there, as ordinary code.
 */
#include "qt_platform/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace tempolaris::platform {
namespace {

int g_signal_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void NoteSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signal_pipe[0], &byte, 1);
}

}  // namespace

bool OnTerminationSignal(std::function<void()> handler) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signal_pipe) != 0) {
    return false;
  }
  auto* notifier =
      new QSocketNotifier(g_signal_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
  // The bytes are drained before the handler runs: a byte left behind would keep the notifier
  // firing, and signals that arrive close together end in a single call.
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler] {
    char buffer[16];
    while (::read(g_signal_pipe[1], buffer, sizeof buffer) > 0) {
    }
    handler();
  });
  struct sigaction action = {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    ::sigaction(sig, &action, nullptr);
  }
  return true;
}

void KeepRunningPastFileSizeLimit() {
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tempolaris::platform
