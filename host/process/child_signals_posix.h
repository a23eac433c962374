// The signals a child is started with on Linux: those whose handling the program changes for
// itself (the interrupt and quit keys, a closed pipe) reach the command as the program's caller
// left them.
#pragma once

#include <spawn.h>

namespace quelb {

// Notes how the program's caller left those signals. Called first, before anything changes
// them.
void NoteCallerSignals();

// Initialises `attributes` so that the child gets those signals as noted: a signal the caller
// ignored stays ignored across exec, every other one gets its default; nothing is blocked.
// False when the system refused.
bool PrepareChildSignals(posix_spawnattr_t& attributes);

}  // namespace quelb
