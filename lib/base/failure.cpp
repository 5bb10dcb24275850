/*
 * Builds, throws and describes failures. fail() constructs a Failure and calls raise(), which
 * throws a copy holding the raw stack frames; trace() turns them into text on its first call.
 * Copies of a raised failure share one Trace, and so its resolved lines.
 */
#include "failure.h"

#define BOOST_STACKTRACE_LINK
#include <boost/stacktrace.hpp>

#include <sstream>
#include <string_view>

namespace quirn {

struct Failure::Trace {
  boost::stacktrace::stacktrace frames;
  mutable std::vector<std::string> lines;
  mutable bool resolved = false;
};

namespace {

bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isMachinery(const std::string& file) {
  // Matched by suffix, so whatever directory precedes lib/ in the recorded path does not matter.
  return endsWith(file, "lib/base/failure.cpp") || endsWith(file, "lib/base/checked.cpp");
}

}  // namespace

const char* kindName(FailKind kind) {
  switch (kind) {
    case FailKind::Subscript: return "Subscript";
    case FailKind::Match: return "Match";
    case FailKind::Size: return "Size";
    case FailKind::Overflow: return "Overflow";
    case FailKind::Option: return "Option";
    case FailKind::Div: return "Div";
    case FailKind::Chr: return "Chr";
    case FailKind::ClosedStream: return "ClosedStream";
    case FailKind::Io: return "Io";
    case FailKind::SysErr: return "SysErr";
    case FailKind::Fail: return "Fail";
  }
  return "Fail";
}

Failure::Failure(FailKind kind, std::string message)
    : kind_(kind), message_(std::move(message)) {
  // Built here because what() is noexcept and returns a pointer into it.
  description_ = kindName(kind);
  if (!message_.empty()) description_ += ": " + message_;
}

const std::vector<std::string>& Failure::trace() const {
  // Static, so that the reference returned for a failure never raised stays valid.
  static const std::vector<std::string> none;
  if (!trace_) return none;
  if (!trace_->resolved) {
    // Symbol lookup is slow, so it waits until someone prints the trace.
    // The innermost frames of `fail` and the checked helpers' raise calls
    // are the machinery, not the place of the failure.
    bool leading = true;
    for (const auto& frame : trace_->frames) {
      std::string file = frame.source_file();
      // Only the leading run is dropped; a frame whose source file is unknown ends it, and later
      // frames from these files are kept.
      if (leading && isMachinery(file)) continue;
      leading = false;
      std::ostringstream line;
      std::string name = frame.name();
      line << (name.empty() ? "??" : name);
      if (!file.empty()) line << " at " << file << ":" << frame.source_line();
      trace_->lines.push_back(line.str());
    }
    trace_->resolved = true;
  }
  return trace_->lines;
}

void Failure::raise() const {
  if (trace_) throw *this;
  // raise() is const, so the trace goes onto a copy and this object stays without one.
  Failure raised = *this;
  auto trace = std::make_shared<Trace>();
  // Skip this function and the frame of the stack capture itself.
  trace->frames = boost::stacktrace::stacktrace(1, 64);
  raised.trace_ = std::move(trace);
  throw raised;
}

void fail(FailKind kind, std::string message) {
  Failure failure(kind, std::move(message));
  failure.raise();
}

}  // namespace quirn
