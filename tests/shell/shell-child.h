// Runs a piece of the shell as the program's edge does, inside a gtest death
// test's child: in a given directory, standard output sent to a file, exiting
// with the top level's status.
#pragma once

#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

#include "shell/shell-io.h"
#include "shell/top-level.h"

namespace quirn::test {

[[noreturn]] inline void runAsProgram(const std::string& dir, const std::function<void()>& body,
                                      const std::string& stdOutFile = "stdout") {
  if (::chdir(dir.c_str()) != 0) std::_Exit(99);
  int fd = ::open(stdOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) std::_Exit(98);
  ::close(fd);
  ShellIo::ignoreSigpipe();
  std::_Exit(TopLevel::run([&] {
    body();
    return 0;
  }));
}

}  // namespace quirn::test
