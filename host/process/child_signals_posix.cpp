// The caller's handling of the signals the program changes, noted at the start and handed to
// each child through its spawn attributes.
#include "host/process/child_signals_posix.h"

#include <array>
#include <csignal>
#include <cstddef>

namespace quelb {
namespace {

// The signals whose handling the program changes and the command must not inherit.
constexpr std::array<int, 3> kChildSignals = {SIGINT, SIGQUIT, SIGPIPE};

// Those of them that the caller left ignored, as a shell leaves the interrupt and quit keys
// of a command started in the background.
std::array<bool, kChildSignals.size()> callerIgnored{};

}  // namespace

void NoteCallerSignals() {
  for (size_t i = 0; i < kChildSignals.size(); ++i) {
    struct sigaction now {};
    callerIgnored[i] = sigaction(kChildSignals[i], nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
  }
}

// The program ignores the three while the child runs, so a signal the caller ignored needs no
// more than to be left out of the defaults.
bool PrepareChildSignals(posix_spawnattr_t& attributes) {
  sigset_t defaults;
  sigemptyset(&defaults);
  for (size_t i = 0; i < kChildSignals.size(); ++i) {
    if (!callerIgnored[i]) sigaddset(&defaults, kChildSignals[i]);
  }
  sigset_t nothing;
  sigemptyset(&nothing);
  return posix_spawnattr_init(&attributes) == 0 &&
         posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
         posix_spawnattr_setsigmask(&attributes, &nothing) == 0 &&
         posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
}

}  // namespace quelb
