/*
 * Checks that LineReader::load puts a file's bytes into a LineGap unchanged, adding one LF only
 * when the last byte is not already LF. Each test writes a file into its own TempDir, loads it,
 * and compares text, lengths and position with values worked out in memory. The small cases pin
 * the byte rules, a file of several megabytes pins how the text is cut into pieces, and one of
 * about 100 MB pins the counts at size. Failures must arrive as a Failure whose message names the
 * step that went wrong.
 */
#include <gtest/gtest.h>

#include "shell/line-reader.h"
#include "all-bytes.h"
#include "temp-dir.h"

namespace quirn {
namespace {

std::string textOf(const LineGap& b) { return toString(LineGap::substring(b, 0, b.textLength)); }

TEST(LineReader, LoadsBytesAsTheyAreAndEndsInLf) {
  struct Case {
    std::string file, text;
  } cases[] = {
      {"", "\n"},
      {"abc", "abc\n"},
      {"abc\n", "abc\n"},
      {"a\n\nb", "a\n\nb\n"},
      {"\n", "\n"},
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"cr at end\r", "cr at end\r\n"},
      {test::allBytes(), test::allBytes() + "\n"},
      {std::string("\0\n\0", 3), std::string("\0\n\0\n", 4)},
  };
  // One file name serves all cases: writeFile truncates, so nothing of a longer earlier case
  // remains.
  test::TempDir dir;
  for (const Case& c : cases) {
    test::writeFile(dir.file("temp.txt"), c.file);
    LineGap b = LineReader::load(dir.file("temp.txt"));
    EXPECT_EQ(textOf(b), c.text) << testing::PrintToString(c.file);
    EXPECT_EQ(b.idx, 0);
    EXPECT_EQ(b.lineLength, LineGap::fromString(bytesOf(c.text)).lineLength);
  }
}

// Lines longer than the reader's block, lines cut at block edges, and a
// last line without LF, over several megabytes.
TEST(LineReader, LargeFileWithLongLines) {
  std::string file;
  for (int i = 0; file.size() < (6u << 20); ++i) {
    // Lengths run 0, 7919, 15838 and so on, wrapping at 200000 (i = 26 gives 5894), so line ends
    // fall at scattered offsets.
    file += std::string(static_cast<std::size_t>(i * 7919 % 200000), static_cast<char>('a' + i % 26));
    file += i % 3 == 0 ? "\r\n" : "\n";
  }
  file += "tail";
  test::TempDir dir;
  test::writeFile(dir.file("big.txt"), file);
  LineGap b = LineReader::load(dir.file("big.txt"));
  EXPECT_EQ(b.textLength, static_cast<std::int32_t>(file.size() + 1));
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
  EXPECT_TRUE(textOf(b) == file + "\n");
  // The pieces are those of appending the lines one by one.
  LineGap perLine = LineGap::empty();
  for (std::size_t at = 0; at < file.size();) {
    std::size_t lf = file.find('\n', at);
    // A line keeps its LF. For "tail" there is none, so end becomes file.size(), which also ends
    // the loop.
    std::size_t end = lf == std::string::npos ? file.size() : lf + 1;
    std::string line = file.substr(at, end - at);
    perLine = LineGap::append(perLine, bytesOf(lf == std::string::npos ? line + "\n" : line));
    at = end;
  }
  // load returns a gap at index 0, so this one must go there too before the right-hand lists can
  // be compared.
  perLine = LineGap::goToStart(std::move(perLine));
  EXPECT_TRUE(b.rightStrings == perLine.rightStrings && b.rightLines == perLine.rightLines);
  EXPECT_EQ(b.rightStrings.length(), perLine.rightStrings.length());
}

// A start-up file of the size the editor is made for: 100 MB of short lines,
// every line break counted and the bytes where they were.
TEST(LineReader, HundredMegabyteFile) {
  const std::string line = "the quick brown fox jumps over the lazy dog, 0123456789\n";
  // A line is 56 bytes, so this is 1872457 lines, 104857592 bytes in all, which fits the int32
  // lengths.
  const std::size_t lines = (100u << 20) / line.size();
  std::string file;
  file.reserve(lines * line.size());
  for (std::size_t i = 0; i < lines; ++i) file += line;
  file.back() = '!';  // no final LF: the reader adds one
  test::TempDir dir;
  test::writeFile(dir.file("temp.txt"), file);
  LineGap b = LineReader::load(dir.file("temp.txt"));
  ASSERT_EQ(b.textLength, static_cast<std::int32_t>(file.size() + 1));
  EXPECT_EQ(b.lineLength, static_cast<std::int32_t>(lines));
  EXPECT_EQ(b.idx, 0);
  // The last position reads up to the '!', just before the added LF.
  for (std::size_t at : {std::size_t{0}, file.size() / 3, file.size() / 2 + 17, file.size() - 100}) {
    EXPECT_EQ(toString(LineGap::substring(b, static_cast<std::int32_t>(at), 100)), file.substr(at, 100)) << at;
  }
  EXPECT_EQ(toString(LineGap::substring(b, b.textLength - 2, 2)), "!\n");
}

TEST(LineReader, FailuresNameTheOperationTheFileAndTheError) {
  test::TempDir dir;
  struct Case {
    std::string path, kind, operation, error;
  } cases[] = {
      {dir.file("temp.txt"), "Io", "openIn", "[noent]"},
      {dir.path.string(), "Io", "inputLine", "[isdir]"},
  };
  // A missing file fails on opening; a directory opens and fails only at the first read, hence the
  // different operation names.
  for (const Case& c : cases) {
    try {
      LineReader::load(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const Failure& f) {
      std::string what = f.what();
      EXPECT_EQ(kindName(f.kind()), c.kind);
      // rfind with start 0 can match only at the front, so this tests a prefix.
      EXPECT_EQ(what.rfind("Io: " + c.operation + " \"" + c.path + "\": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.error), std::string::npos) << what;
      EXPECT_FALSE(f.trace().empty());
    }
  }
}

}  // namespace
}  // namespace quirn
