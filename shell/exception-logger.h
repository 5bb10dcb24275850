// ExceptionLogger: the command history (every typed character but "~", one
// string per process) and the failure log. A logged failure is written to
// standard output and appended to "exceptions.log", then raised again, which
// ends the program at its top level.
#pragma once

#include <string>
#include <string_view>

#include "fcore/app-type/app-type.h"
#include "lib/base/failure.h"

namespace quirn::ExceptionLogger {

inline constexpr std::string_view logFileName = "exceptions.log";

// Appends a CHAR's byte to the history; other messages add nothing. "Size"
// past 2^31 - 1 bytes.
void addCommand(const InputMsg& message);

// The history so far.
const std::string& history();

// The log entry: "ERROR: ", the kind's name, a newline, the trace's
// locations joined by newlines, a newline, "HISTORY: ", the history and two
// newlines.
std::string entry(const Failure& failure, std::string_view history);

// Writes a newline and the entry to standard output, appends the entry to
// `path`, then raises `failure` again. A failing write raises its own "Io"
// (or "ClosedStream") failure instead, leaving what was written.
[[noreturn]] void logTo(const Failure& failure, const std::string& path);

// logTo "exceptions.log" in the working directory.
[[noreturn]] void log(const Failure& failure);

}  // namespace quirn::ExceptionLogger
