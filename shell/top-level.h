// TopLevel: the program's edge. A failure that nothing handles ends here: the
// report "unhandled exception: ..." on standard error, then exit status 1.
// `run` returns the status so that tests can call it; `main` is the thin
// wrapper that exits with it.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "lib/base/failure.h"

namespace quirn::TopLevel {

// "unhandled exception: " and the failure's description, then "with
// history:" and one tab-indented line per trace location when there is a
// trace; every line ends in a newline.
std::string report(const Failure& failure);

// Runs `body` and returns its status; a failure (or any other exception)
// leaving it is reported on standard error and gives status 1.
int run(const std::function<int()>& body);

// Ignores SIGPIPE, runs `body` through `run` and exits with the status.
[[noreturn]] void main(const std::function<int()>& body);

}  // namespace quirn::TopLevel
