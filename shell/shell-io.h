// ShellIo: the shells' byte output and the failures of their file and stream
// operations. Writes go straight to a descriptor, so a write that fails (a
// closed standard output, a pipe nobody reads) raises a failure instead of
// being lost in a buffer; with SIGPIPE ignored a broken pipe is such a
// failure, not the end of the process.
#pragma once

#include <string>
#include <string_view>

namespace quirn::ShellIo {

// The name standard output goes by in failures.
inline constexpr std::string_view stdOutName = "<stdout>";

// Raises the failure of `operation` on `file` for the system error `error`:
// "Io" with `operation "file": message [short name]`, or "ClosedStream" when
// the descriptor was closed.
[[noreturn]] void raise(std::string_view operation, std::string_view file, int error);

// The error's short name: "noent" for ENOENT.
std::string errorName(int error);

// Writes all of `bytes` to descriptor `fd`, retrying short writes; a failure
// names `operation` and `file`.
void writeAll(int fd, std::string_view bytes, std::string_view operation, std::string_view file);

// Standard output as the shells use it: written at once, nothing buffered.
void writeStdOut(std::string_view bytes);

// Lets writes to a closed pipe fail with EPIPE instead of killing the process.
void ignoreSigpipe();

}  // namespace quirn::ShellIo
