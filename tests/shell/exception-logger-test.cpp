/*
 * Checks the logger at two levels. ExceptionLogger::entry is compared byte for byte in this
 * process, while ExceptionLogger::log runs in a death test's child and is judged by exit status,
 * standard error and the files left in a temporary directory. raisedOverflow supplies a failure
 * that was really thrown and so carries a trace, which a merely constructed one lacks.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "lib/base/checked.h"
#include "shell/exception-logger.h"
#include "shell-child.h"
#include "temp-dir.h"

namespace quirn {
namespace {

// Kept as a frame of its own: not inlined, and the store after the add
// stops a tail call.
[[gnu::noinline]] void raiseOverflowHere() {
  volatile std::int32_t sum = checked::add(std::numeric_limits<std::int32_t>::max(), 1);
  (void)sum;
}

Failure raisedOverflow() {
  try {
    raiseOverflowHere();
  } catch (const Failure& f) {
    return f;
  }
  // Reached only if nothing was thrown; its kind then makes the Overflow expectations fail.
  return Failure(FailKind::Fail, "did not raise");
}

TEST(ExceptionLogger, EntryBytes) {
  // The message is not part of an entry. The empty line is where a trace would stand.
  EXPECT_EQ(ExceptionLogger::entry(Failure(FailKind::Fail, "intentionally caused exception"), ""),
            "ERROR: Fail\n\nHISTORY: \n\n");
  // These bytes are not valid UTF-8: history must come out exactly as it went in.
  std::string high = "d\x80\xff";
  EXPECT_EQ(ExceptionLogger::entry(Failure(FailKind::Fail, "not found"), high), "ERROR: Fail\n\nHISTORY: " + high + "\n\n");

  // A raised failure lists its trace, innermost first, one location a line.
  Failure f = raisedOverflow();
  ASSERT_FALSE(f.trace().empty());
  std::string trace;
  for (const auto& location : f.trace()) trace += (trace.empty() ? "" : "\n") + location;
  EXPECT_EQ(ExceptionLogger::entry(f, "ab"), "ERROR: Overflow\n" + trace + "\nHISTORY: ab\n\n");
  std::size_t here = trace.find("exception-logger-test.cpp");
  EXPECT_NE(here, std::string::npos) << trace;
  // The newline before main keeps it from matching the first location.
  EXPECT_LT(here, trace.find("\nmain")) << "innermost first";
}

TEST(ExceptionLoggerDeathTest, TwoRunsAppendTheirEntries) {
  test::TempDir dir;
  // A raised failure: its report on standard error carries the trace.
  EXPECT_EXIT(test::runAsProgram(dir.path.string(), [] { ExceptionLogger::log(raisedOverflow()); }),
              testing::ExitedWithCode(1),
              "^unhandled exception: Overflow\nwith history:\n\t.*exception-logger-test\\.cpp");
  std::string first = test::readFile(dir.file("exceptions.log"));
  EXPECT_EQ(test::readFile(dir.file("stdout")), "\n" + first);
  EXPECT_EQ(first.rfind("ERROR: Overflow\n", 0), 0u);

  EXPECT_EXIT(test::runAsProgram(dir.path.string(),
                                 [] { ExceptionLogger::log(Failure(FailKind::Fail, "intentionally caused exception")); }),
              testing::ExitedWithCode(1), "^unhandled exception: Fail: intentionally caused exception\n");
  std::string both = test::readFile(dir.file("exceptions.log"));
  EXPECT_EQ(both, first + "ERROR: Fail\n\nHISTORY: " + ExceptionLogger::history() + "\n\n");
  // The log has grown, but the stdout file holds the second entry alone, so that file starts
  // afresh with each run.
  EXPECT_EQ(test::readFile(dir.file("stdout")), "\nERROR: Fail\n\nHISTORY: " + ExceptionLogger::history() + "\n\n");
}

TEST(ExceptionLoggerDeathTest, UnwritableLogLeavesTheEntryOnStandardOutput) {
  test::TempDir dir;
  // A directory of that name makes the open fail for any user, whereas file permissions would not
  // stop root.
  std::filesystem::create_directory(dir.file("exceptions.log"));
  Failure f(FailKind::Fail, "not found");
  EXPECT_EXIT(test::runAsProgram(dir.path.string(), [&] { ExceptionLogger::log(f); }), testing::ExitedWithCode(1),
              "^unhandled exception: Io: openAppend \"exceptions.log\": [^\n]*\\[isdir\\]\nwith history:\n\t");
  // The entry has already been written to standard output, so it survives the failure to open the
  // log.
  EXPECT_EQ(test::readFile(dir.file("stdout")), "\n" + ExceptionLogger::entry(f, ExceptionLogger::history()));
}

TEST(ExceptionLoggerDeathTest, FailingStandardOutputIsReported) {
  test::TempDir dir;
  Failure f(FailKind::Fail, "not found");
  // A closed descriptor.
  EXPECT_EXIT(test::runAsProgram(dir.path.string(),
                                 [&] {
                                   ::close(STDOUT_FILENO);
                                   ExceptionLogger::log(f);
                                 }),
              testing::ExitedWithCode(1), "^unhandled exception: ClosedStream: output \"<stdout>\": [^\n]*\\[badf\\]\n");
  // A pipe nobody reads: status 1, not death by SIGPIPE.
  EXPECT_EXIT(test::runAsProgram(dir.path.string(),
                                 [&] {
                                   int ends[2];
                                   // Any status but 1 fails the expectation, so a pipe that could
                                   // not be made is not mistaken for the failure being tested.
                                   if (::pipe(ends) != 0) std::_Exit(97);
                                   ::close(ends[0]);
                                   ::dup2(ends[1], STDOUT_FILENO);
                                   ExceptionLogger::log(f);
                                 }),
              testing::ExitedWithCode(1), "^unhandled exception: Io: output \"<stdout>\": [^\n]*\\[pipe\\]\n");
  // Standard output comes first: when writing to it fails, the log is not even created.
  EXPECT_FALSE(std::filesystem::exists(dir.file("exceptions.log")));
}

}  // namespace
}  // namespace quirn
