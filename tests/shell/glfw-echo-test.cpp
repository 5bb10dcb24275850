/*
 * Checks the line GlfwLoop::echoLine makes of a text, first against a table of expected lines,
 * then by undoing the escapes in the line for test::allBytes() and comparing the result with the
 * input.
 */
#include <gtest/gtest.h>

#include <string>

#include "all-bytes.h"
#include "shell/glfw-loop.h"

namespace quirn {
namespace {

std::string echo(const std::string& text) { return GlfwLoop::echoLine(bytesOf(text)); }

TEST(GlfwEcho, EscapesAsCDoes) {
  // The zero byte is given with its length, since a string built from the bare literal would end
  // before it and come out empty.
  struct Case {
    std::string text, line;
  } cases[] = {
      {"", "||\n"},
      {"\t\n\\", "|\\t\\n\\\\|\n"},
      {"\xc8", "|\\310|\n"},
      {std::string("\0", 1), "|\\000|\n"},
      {"\x1b\x7f\xff", "|\\033\\177\\377|\n"},
      {"a b~", "|a b~|\n"},
      {"\a\b\v\f\r\"'?", "|\\a\\b\\v\\f\\r\\\"\\'\\?|\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(echo(c.text), c.line);
}

// Every byte is escaped or printable, and the line reads back as the text.
TEST(GlfwEcho, AllBytesReadBack) {
  const std::string text = test::allBytes();
  std::string line = echo(text);
  ASSERT_EQ(line.front(), '|');
  ASSERT_EQ(line.substr(line.size() - 2), "|\n");
  std::string body = line.substr(1, line.size() - 3), back;
  const std::string named = "abtnvfr", namedBytes = "\a\b\t\n\v\f\r";
  for (std::size_t i = 0; i < body.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(body[i]);
    ASSERT_TRUE(c >= 32 && c < 127) << "raw byte " << int(c);
    if (c != '\\') {
      back += body[i];
      continue;
    }
    char e = body.at(++i);
    if (auto k = named.find(e); k != std::string::npos) {
      back += namedBytes[k];
    } else if (e >= '0' && e <= '3') {
      // For "\310", i stands on the 3; "310" read as octal is 200, byte 0xC8. Two digits are
      // skipped here, the third by the loop's own step.
      back += static_cast<char>(std::stoi(body.substr(i, 3), nullptr, 8));
      i += 2;
    } else {
      back += e;
    }
  }
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace quirn
