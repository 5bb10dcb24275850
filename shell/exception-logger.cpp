/*
 * Collects typed characters in one process-wide string and turns a failure into a report that ends
 * with them. addCommand fills the string, and logTo formats it through entry, prints it, appends
 * it to the file and raises the failure again.
 */
#include "shell/exception-logger.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

#include "shell/shell-io.h"

namespace quirn::ExceptionLogger {

namespace {

std::string& historyString() {
  static std::string typed;
  return typed;
}

}  // namespace

void addCommand(const InputMsg& message) {
  if (message.kind != InputMsg::Kind::CHAR) return;
  std::string& typed = historyString();
  // Tested before the push, so at 2147483647 bytes the next character fails and the history stays
  // as it was.
  if (typed.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) fail(FailKind::Size);
  typed.push_back(static_cast<char>(message.chr));
}

const std::string& history() { return historyString(); }

std::string entry(const Failure& failure, std::string_view typed) {
  std::string text = "ERROR: ";
  text += kindName(failure.kind());
  text += '\n';
  const auto& trace = failure.trace();
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (i > 0) text += '\n';
    text += trace[i];
  }
  text += "\nHISTORY: ";
  text += typed;
  text += "\n\n";
  return text;
}

void logTo(const Failure& failure, const std::string& path) {
  std::string text = entry(failure, history());
  ShellIo::writeStdOut("\n" + text);
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) ShellIo::raise("openAppend", path, errno);
  // A failed write must still close the descriptor. Its own failure then leaves here, so the
  // original one is not raised.
  try {
    ShellIo::writeAll(fd, text, "output", path);
  } catch (const Failure&) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) ShellIo::raise("closeOut", path, errno);
  failure.raise();
}

void log(const Failure& failure) { logTo(failure, std::string(logFileName)); }

}  // namespace quirn::ExceptionLogger
