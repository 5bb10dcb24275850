// The core's one failure type. Every failure the editor can raise is a
// Failure of one kind; the shells catch it around one input message, log it
// and end the program, so nothing in the core ever catches it.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace quirn {

enum class FailKind : std::uint8_t {
  Subscript,     // an index outside a vector, string or table
  Match,         // a value for which a case analysis has no case
  Size,          // a length outside 0 .. 2^31 - 1 was asked for
  Overflow,      // a signed 32-bit result outside its range
  Option,        // the value of an empty optional was asked for
  Div,           // an integer division or remainder by zero
  Chr,           // a character code outside 0 .. 255
  ClosedStream,  // reading from or writing to a closed stream
  Io,            // a failed file or stream operation
  SysErr,        // a failed system call
  Fail,          // the program's own failures, each with a message
};

// The name a failure's kind is logged and reported under.
const char* kindName(FailKind kind);

class Failure : public std::exception {
 public:
  explicit Failure(FailKind kind, std::string message = {});

  FailKind kind() const { return kind_; }
  const std::string& message() const { return message_; }

  // The code locations active where the failure was first raised, innermost
  // first, without the failure machinery's own frames. Empty until raised.
  const std::vector<std::string>& trace() const;
  bool hasTrace() const { return trace_ != nullptr; }

  // Throws this failure. The first raise records the trace; raising a failure
  // that already has one keeps it.
  [[noreturn]] void raise() const;

  // "Subscript", or "Fail: not found" for failures with a message.
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  struct Trace;
  FailKind kind_;
  std::string message_;
  std::string description_;
  std::shared_ptr<const Trace> trace_;
};

// Raises a new failure of the given kind.
[[noreturn]] void fail(FailKind kind, std::string message = {});

}  // namespace quirn
