// What the process holds, for the benchmarks' memory counters.
#pragma once

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace quirn::bench {

// A size field of /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
inline std::int64_t procStatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string k;
  while (in >> k) {
    if (k == key) {
      std::int64_t kb;
      in >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

// Restarts the process's peak resident size ("VmHWM:").
inline void resetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The bytes the allocator has handed out and not taken back, its own
// headers included.
inline std::int64_t heapInUse() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
}

}  // namespace quirn::bench
