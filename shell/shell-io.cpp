/*
 * Turns system errors into failures and writes bytes unbuffered: writeStdOut goes through
 * writeAll, which passes errno to raise, whose message ends in errorName's short form.
 */
#include "shell/shell-io.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "lib/base/failure.h"

namespace quirn::ShellIo {

std::string errorName(int error) {
  const char* name = strerrorname_np(error);
  // A number the C library does not know has no symbolic name, so the number itself is shown.
  if (name == nullptr) return "errno " + std::to_string(error);
  std::string shortName(name[0] == 'E' ? name + 1 : name);
  for (char& c : shortName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return shortName;
}

void raise(std::string_view operation, std::string_view file, int error) {
  std::string message(operation);
  message += " \"";
  message += file;
  message += "\": ";
  message += std::strerror(error);
  message += " [" + errorName(error) + "]";
  fail(error == EBADF ? FailKind::ClosedStream : FailKind::Io, std::move(message));
}

void writeAll(int fd, std::string_view bytes, std::string_view operation, std::string_view file) {
  while (!bytes.empty()) {
    // If 4 of 10 bytes are taken, the next pass writes the other 6; empty input makes no call.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // Interrupted before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      raise(operation, file, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void writeStdOut(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes, "output", stdOutName); }

void ignoreSigpipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace quirn::ShellIo
