// The date-faking library's shared objects for one faked run: a semaphore and a memory file
// made for that run alone, named to its processes by FAKETIME_SHARED, and removed after it.
// Given them, no process of the run makes the pair the library otherwise names after its own
// pid, which it leaves behind when it is killed or replaces itself by exec, and which fails to
// start when a file of that name is already in /dev/shm.
#pragma once

#include <string>

namespace harness {

class FaketimeShare {
 public:
  // Makes the pair; throws std::runtime_error when it cannot.
  FaketimeShare();
  FaketimeShare(const FaketimeShare&) = delete;
  FaketimeShare& operator=(const FaketimeShare&) = delete;
  ~FaketimeShare();

  // The value of FAKETIME_SHARED that names the pair.
  [[nodiscard]] std::string Names() const;
  // The names, the pair left in place for whoever removes it by them (RemoveFaketimeShare).
  [[nodiscard]] std::string Release();

 private:
  std::string semaphore_;
  std::string memory_;
};

// Removes the pair that a value of FAKETIME_SHARED names; false when it names none.
bool RemoveFaketimeShare(const std::string& names);

}  // namespace harness
