/*
 * Checks the text TopLevel::report makes of a Failure and the status TopLevel::run gives: 0 for a
 * body returning 0, and 1, with a report on standard error, for one that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/top-level.h"

namespace quirn {
namespace {

TEST(TopLevel, ReportAndStatus) {
  // Never raised: no trace, so one line.
  EXPECT_EQ(TopLevel::report(Failure(FailKind::Fail, "not found")), "unhandled exception: Fail: not found\n");
  try {
    fail(FailKind::Div);
  } catch (const Failure& f) {
    std::string report = TopLevel::report(f);
    EXPECT_EQ(report.rfind("unhandled exception: Div\nwith history:\n\t", 0), 0u) << report;
    EXPECT_EQ(report.back(), '\n');
    std::size_t lines = 0;
    for (char c : report) lines += c == '\n';
    // Two heading lines, then one line for each trace entry.
    EXPECT_EQ(lines, 2 + f.trace().size());
  }

  EXPECT_EQ(TopLevel::run([] { return 0; }), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(TopLevel::run([]() -> int { fail(FailKind::Size); }), 1);
  EXPECT_EQ(TopLevel::run([]() -> int { throw std::runtime_error("other"); }), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("unhandled exception: Size\nwith history:\n\t", 0), 0u) << err;
  // Searched for anywhere, since the capture holds both reports and this one comes second.
  EXPECT_NE(err.find("unhandled exception: other\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace quirn
