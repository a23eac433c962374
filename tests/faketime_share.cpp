// The date-faking library's semaphore and memory file of one run, made with the library's own
// starting state: a semaphore of value 1 and a zeroed memory file.
#include "faketime_share.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <sstream>
#include <string>
#include <utility>

#include "harness_failure.h"

namespace harness {
namespace {

// The library maps a few counters; a page holds them in every version.
constexpr off_t kMemorySize = 4096;
// Names left by an earlier harness of the same pid are passed over, up to this many.
constexpr int kAttempts = 100;

std::string NameOf(const char* kind, unsigned serial) {
  return "/quelb_test_faketime_" + std::string(kind) + "_" + std::to_string(::getpid()) + "_" +
         std::to_string(serial);
}

// Makes the semaphore and returns true, or returns false when the name is taken.
bool MakeSemaphore(const std::string& name) {
  sem_t* semaphore = ::sem_open(name.c_str(), O_CREAT | O_EXCL, S_IRUSR | S_IWUSR, 1U);
  if (semaphore == SEM_FAILED) {
    if (errno == EEXIST) {
      return false;
    }
    Fail("sem_open " + name);
  }
  ::sem_close(semaphore);
  return true;
}

// Makes the memory file: 0, or the errno of the failure (EEXIST when the name is taken), with
// nothing made.
int MakeMemory(const std::string& name) {
  const int fd = ::shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    return errno;
  }
  const int error = ::ftruncate(fd, kMemorySize) == 0 ? 0 : errno;
  ::close(fd);
  if (error != 0) {
    ::shm_unlink(name.c_str());
  }
  return error;
}

}  // namespace

FaketimeShare::FaketimeShare() {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const unsigned mine = serial++;
    std::string semaphore = NameOf("sem", mine);
    if (!MakeSemaphore(semaphore)) {
      continue;
    }
    std::string memory = NameOf("shm", mine);
    if (const int error = MakeMemory(memory); error != 0) {
      ::sem_unlink(semaphore.c_str());
      if (error == EEXIST) {
        continue;
      }
      errno = error;
      Fail("shm_open " + memory);
    }
    semaphore_ = std::move(semaphore);
    memory_ = std::move(memory);
    return;
  }
  errno = EEXIST;
  Fail("no free name for the date-faking library's shared objects");
}

FaketimeShare::~FaketimeShare() {
  if (!semaphore_.empty()) {
    ::sem_unlink(semaphore_.c_str());
    ::shm_unlink(memory_.c_str());
  }
}

std::string FaketimeShare::Names() const { return semaphore_ + " " + memory_; }

std::string FaketimeShare::Release() {
  std::string names = Names();
  semaphore_.clear();
  memory_.clear();
  return names;
}

bool RemoveFaketimeShare(const std::string& names) {
  std::istringstream words(names);
  std::string semaphore;
  std::string memory;
  if (!(words >> semaphore >> memory)) {
    return false;
  }
  ::sem_unlink(semaphore.c_str());
  ::shm_unlink(memory.c_str());
  return true;
}

}  // namespace harness
