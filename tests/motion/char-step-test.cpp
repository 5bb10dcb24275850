/*
 * Checks single-step cursor moves against tables of text, cursor, count and expected index. The
 * moves treat LF specially, while CR and byte 255 count as ordinary characters. A move that runs
 * out of text stops at 0 or at the text length instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-h-dfa.h"
#include "fcore/cursor-dfa/vi-l-dfa.h"
#include "motion/layout-check.h"

namespace quirn::test {
namespace {

TEST(CharStep, ViL) {
  // An LF that ends a non-empty line is passed over, but the LF of an empty line is a stop: in
  // "ab\n\ncd" one step from 1 lands on 3 and the second on 4.
  expectCases("l",
              {{"abcdef", 0, 1, 1},
               {"abcdef", 0, 3, 3},
               {"ab\ncd", 1, 1, 3},  // the line end is skipped
               {"ab\ncd", 2, 1, 3},  // a newline under the cursor is a step
               {"ab\n\ncd", 1, 1, 3},
               {"ab\n\ncd", 1, 2, 4},
               {"ab\n\ncd", 3, 1, 4},
               {"\n\nab", 0, 1, 1},
               {"ab", 1, 1, 2},
               {"ab", 0, 5, 2},
               {"ab\n", 1, 1, 3},
               {"ab\r\ncd", 1, 1, 2},  // CR is an ordinary character
               {"ab\r\ncd", 2, 1, 4},
               {"abc", 1, 0, 1},
               {"", 0, 1, 0},
               {"a\xff\xff", 0, 2, 2}},
              ViLDfa::ViL::next);
}

TEST(CharStep, ViH) {
  // Going left obeys the same rule: from 4 in "ab\n\ncd" the step stops on the empty line at 3,
  // and from 3 it skips the LF at 2 and reaches 1.
  expectCases("h",
              {{"abcdef", 5, 1, 4},
               {"abcdef", 5, 3, 2},
               {"ab\ncd", 3, 1, 1},
               {"ab\ncd", 3, 2, 0},
               {"ab\n\ncd", 4, 1, 3},  // the empty line
               {"ab\n\ncd", 3, 1, 1},
               {"ab\n\n\ncd", 5, 1, 4},
               {"ab\n\n\ncd", 5, 2, 3},
               {"ab\ncd", 2, 1, 0},  // a newline under the cursor is passed over
               {"\nab", 1, 1, 0},
               {"ab", 0, 1, 0},
               {"ab", 1, 5, 0},
               {"ab\r\ncd", 4, 1, 2},
               {"abc", 2, 0, 2},
               {"", 0, 1, 0},
               {"\xff\xff" "a", 2, 1, 1}},
              ViHDfa::ViH::prev);
}

TEST(CharStep, ViDlr) {
  // The count column is unused, so the lambda drops it. With an LF the answer is the character
  // before it; on a last line without one it is the text length, 3 for "abc".
  expectCases("$",
              {{"abc\ndef", 0, 0, 2},
               {"abc\ndef", 3, 0, 3},
               {"abc\n", 2, 0, 2},
               {"abc", 1, 0, 3},
               {"ab\r\ncd", 0, 0, 2},
               {"\nab", 0, 0, 0},
               {"", 0, 0, 0},
               {"a\xff\nb", 0, 0, 1}},
              [](const LineGap& b, std::int32_t cursor, std::int32_t) { return ViDlrDfa::ViDlr::next(b, cursor); });
}

TEST(CharStep, StartOfNextLine) {
  // With fewer lines left than the count asks for, the result is the text length: three lines on
  // from 0 in "ab\ncd\nef" gives 8.
  expectCases("next line",
              {{"ab\ncd\nef", 0, 1, 3},
               {"ab\ncd\nef", 0, 2, 6},
               {"ab\ncd\nef", 0, 3, 8},
               {"ab\ncd\nef", 2, 1, 3},
               {"ab\n\ncd", 0, 2, 4},
               {"ab", 0, 1, 2},
               {"ab\r\ncd", 0, 1, 4}},
              ViDlrDfa::StartOfNextLine::next);
}

}  // namespace
}  // namespace quirn::test
