#include "shell/top-level.h"

#include <cstdlib>
#include <unistd.h>

#include "shell/shell-io.h"

namespace quirn::TopLevel {

namespace {

// Standard error is the last resort: if even it fails there is nowhere left
// to say so, and the status still tells.
void writeStdErr(const std::string& text) {
  try {
    ShellIo::writeAll(STDERR_FILENO, text, "output", "<stderr>");
  } catch (const Failure&) {
  }
}

}  // namespace

std::string report(const Failure& failure) {
  std::string text = "unhandled exception: ";
  text += failure.what();
  text += '\n';
  const auto& trace = failure.trace();
  if (!trace.empty()) {
    text += "with history:\n";
    for (const auto& location : trace) text += "\t" + location + "\n";
  }
  return text;
}

int run(const std::function<int()>& body) {
  try {
    return body();
  } catch (const Failure& failure) {
    writeStdErr(report(failure));
  } catch (const std::exception& other) {
    writeStdErr(std::string("unhandled exception: ") + other.what() + "\n");
  }
  return 1;
}

void main(const std::function<int()>& body) {
  ShellIo::ignoreSigpipe();
  std::exit(run(body));
}

}  // namespace quirn::TopLevel
