/*
 * Pins down where the word motions land, as rows of text, cursor index, count and expected index.
 * Forward motions that find no stop give the text length, and backward ones give 0. The lower-case
 * motions split words at punctuation, while the upper-case ones break only at blanks and line
 * feeds. Several motions share a folder and differ in the loop around it, which decides whether
 * the walk begins on the cursor's character or beside it, so the same text can give different
 * indexes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "motion/layout-check.h"

namespace quirn::test {
namespace {

// A separate string, because in a literal such as "\xffb" the b would be taken into the hex
// escape.
const std::string b255(1, '\xff');

// An empty line counts as a stop. From b in "ab\n\ncd" the states are 1, 10 and 9, which stops on
// the second line feed at index 3; from there the next stop is c at 4.
TEST(WordMotion, StartOfNextWord) {
  expectCases("w",
              {{"ab cd", 0, 1, 3},
               {"ab.cd", 0, 1, 2},
               {"ab\ncd", 0, 1, 3},
               {"ab\n\ncd", 1, 1, 3},
               {"ab\n\ncd", 3, 1, 4},
               {"\n\n\nab", 0, 1, 1},
               {"ab", 0, 1, 2},
               {"aa bb cc", 0, 2, 6},
               {"a.b", 0, 2, 2},  // a count restarts on the stopping character
               {"ab cd", 0, 0, 5},  // a count of 0 walks to the end
               {"a\r\nb", 0, 1, 3},  // CR is a blank
               {"ab cd" + b255, 3, 1, 5},
               {"a" + b255 + b255 + "b", 0, 1, 1},
               {"a" + b255 + "b", 1, 1, 2}},
              ViWordDfa::StartOfNextWord::next);
}

// Unlike w, it stops in front of the line feed that ends the cursor's line: "ab\ncd" gives 2, not
// 3. A walk that begins on a line feed goes on through the next word, so "\nab cd" gives 4 and
// "\n\n\nab" runs to the end at 5.
TEST(WordMotion, StartOfNextWordForDelete) {
  expectCases("dw",
              {{"ab\ncd", 0, 1, 2},
               {"a  \nb", 0, 1, 3},
               {"ab.cd", 0, 1, 2},
               {"ab cd", 0, 1, 3},
               {"\nab cd", 0, 1, 4},
               {"\n\n\nab", 0, 1, 5},
               {"ab cd ef", 0, 2, 6}},
              ViWordDfa::StartOfNextWordForDelete::next);
}

// The result is one past the word's last character, ready as the end of a range: "ab cd" from 0
// gives 2. The walk begins after the cursor, so from b it passes the blank and runs through cd to
// 5. With nothing after the cursor, the cursor index comes back.
TEST(WordMotion, EndOfCurrentWord) {
  expectCases("de",
              {{"ab cd", 0, 1, 2},
               {"ab cd", 1, 1, 5},
               {"ab.cd", 0, 1, 2},
               {"a  \nb", 0, 1, 3},
               {"ab\n\ncd", 1, 1, 6},
               {"ab", 1, 1, 1},
               {"aa bb cc", 0, 2, 5},
               {"ab" + b255 + "c", 0, 1, 2}},
              ViWordDfa::EndOfCurrentWord::next);
}

// On a stop the result is the last character itself, one less than de gives. A walk that runs off
// the text still gives the length: from b in "ab cd" both give 5.
TEST(WordMotion, EndOfCurrentWordFolder) {
  // e: from one after the cursor.
  expectCases("e",
              {{"ab cd", 0, 1, 1},
               {"ab.cd", 0, 1, 1},
               {"a  \nb", 0, 1, 2},
               {"ab cd", 1, 1, 5},
               {"aa bb cc", 0, 2, 4},
               {"ab", 1, 1, 1}},
              MakeNextDfaLoopPlus1<ViWordDfa::EndOfCurrentWordFolder>::next);
  // The inside-word yank: from the cursor's own character.
  expectCases("yiw end", {{"ab cd", 0, 1, 1}, {"ab cd", 3, 1, 5}, {"a.b", 1, 1, 1}},
              MakeNextDfaLoop<ViWordDfa::EndOfCurrentWordFolder>::next);
}

// The walk begins before the cursor and ends one above the character that stops it. In "x\n  ab"
// from a it passes both blanks, meets the line feed at 1 and gives 2, so leading blanks are a stop
// of their own.
TEST(WordMotion, StartOfCurrentWord) {
  expectCases("b",
              {{"ab cd", 4, 1, 3},
               {"ab cd", 3, 1, 0},
               {"ab.cd", 3, 1, 2},
               {"ab  cd", 4, 1, 0},
               {"ab\n\ncd", 4, 1, 3},
               {"ab\n\ncd", 3, 1, 0},
               {"ab\ncd", 3, 1, 0},
               {"x\n  ab", 4, 1, 2},
               {"aa bb cc", 6, 2, 0},
               {"ab cd", 0, 1, 0},
               {"", 0, 1, 0},
               {"a" + b255 + "b", 2, 1, 1}},
              ViWordDfa::StartOfCurrentWord::prev);
  // Begins on the cursor's own character, so c in "ab cd" stays at 3, where b goes back to 0.
  expectCases("yiw start", {{"ab cd", 4, 1, 3}, {"ab cd", 3, 1, 3}, {"ab.cd", 2, 1, 2}},
              MakePrevDfaLoop<ViWordDfa::StartOfCurrentWordFolder>::prev);
}

// Lands on the last character of an earlier word, not on the start of one: from d in "ab cd" it
// gives 1, where b gives 3.
TEST(WordMotion, EndOfPrevWord) {
  expectCases("ge",
              {{"ab cd", 4, 1, 1},
               {"ab cd", 3, 1, 1},
               {"ab.cd", 3, 1, 2},
               {"ab\ncd", 3, 1, 1},
               {"  ab", 2, 1, 0},
               {"aa bb cc", 7, 2, 1},
               // An empty line stops it on its own LF; from an empty line,
               // that LF is the cursor and the walk goes on above.
               {"ab\n\ncd", 4, 1, 3},
               {"ab\n\ncd", 3, 1, 1},
               {"a\n\nb\n", 2, 1, 0},
               {"ab\n\n\ncd", 5, 1, 4},
               {"ab\n\n\ncd", 5, 2, 3},
               {"ab\n\n\ncd", 4, 1, 3},
               {"ab\n\n\ncd", 4, 2, 1},
               {"\n\nab", 2, 1, 1},
               {"\n\nab", 1, 1, 0},
               {"a\r\n\r\nb", 5, 1, 0}},  // a CR is a blank: that line is not empty here
              ViWordDfa::EndOfPrevWord::prev);
}

// Punctuation and word characters lead to the same states, so "a.b c" is left only at c, index 4.
// Empty lines still stop it.
TEST(WORDMotion, StartOfNextWORD) {
  expectCases("W",
              {{"ab cd", 0, 1, 3},
               {"ab\ncd", 0, 1, 3},
               {"ab\n\ncd", 1, 1, 3},
               {"ab\n\ncd", 3, 1, 4},
               {"\n\n\nab", 0, 1, 1},
               {"ab", 0, 1, 2},
               {"aa bb cc", 0, 2, 6},
               {"a.b c", 0, 1, 4},
               {"a" + b255 + " b", 0, 1, 3}},
              ViCapsWordDfa::StartOfNextWORD::next);
}

// "\n\n\nab" gives 3 here but 5 for dw: this automaton enters state 3 for a non-blank after a line
// feed just as after a blank, so the first one stops the walk.
TEST(WORDMotion, StartOfNextWORDForDelete) {
  expectCases("dW",
              {{"ab\ncd", 0, 1, 2},
               {"a  \nb", 0, 1, 3},
               {"ab \n cd", 0, 1, 3},
               {"\n\n\nab", 0, 1, 3},
               {"ab cd", 0, 1, 3}},
              ViCapsWordDfa::StartOfNextWORDForDelete::next);
}

TEST(WORDMotion, EndOfCurrentWORD) {
  expectCases("dE",
              {{"ab cd", 0, 1, 2},
               {"ab cd", 1, 1, 5},
               {"a b", 0, 1, 3},
               {"a  \nb", 0, 1, 3},
               {"ab\n\ncd", 1, 1, 6},
               {"ab", 1, 1, 1},
               {"aa bb cc", 0, 2, 5}},
              ViCapsWordDfa::EndOfCurrentWORD::next);
  expectCases("E",
              {{"ab cd", 0, 1, 1}, {"a  \nb", 0, 1, 2}, {"ab cd", 3, 1, 5}, {"a.b c", 0, 1, 2}},
              MakeNextDfaLoopPlus1<ViCapsWordDfa::EndOfCurrentWORDFolder>::next);
  // "a.b" ends without a stop and gives the length 3, while "a.b c" stops at the blank and gives
  // 2, the last character.
  expectCases("yiW end", {{"ab cd", 0, 1, 1}, {"a.b c", 0, 1, 2}, {"a.b", 0, 1, 3}},
              MakeNextDfaLoop<ViCapsWordDfa::EndOfCurrentWORDFolder>::next);
}

TEST(WORDMotion, StartOfCurrentWORD) {
  expectCases("B",
              {{"ab cd", 4, 1, 3},
               {"ab cd", 3, 1, 0},
               {"ab  cd", 3, 1, 0},
               {"ab\n\ncd", 4, 1, 3},
               {"ab\n\ncd", 3, 1, 0},
               {"ab\ncd", 3, 1, 0},
               {"x\n  ab", 4, 1, 2},
               {"aa bb cc", 6, 2, 0},
               {"a.b", 2, 1, 0},
               {"ab", 0, 1, 0}},
              ViCapsWordDfa::StartOfCurrentWORD::prev);
  // From a at index 2 the start is 2 itself, since the walk reads the cursor's character before
  // the blank at 1.
  expectCases("yiW start", {{"x a.b", 3, 1, 2}, {"x a.b", 2, 1, 2}},
              MakePrevDfaLoop<ViCapsWordDfa::StartOfCurrentWORDFolder>::prev);
}

// An empty line does not stop this one: "ab\n\ncd" from 4 gives 1, where ge gives 3.
TEST(WORDMotion, EndOfPrevWORD) {
  expectCases("gE",
              {{"ab cd", 4, 1, 1},
               {"ab cd", 3, 1, 1},
               {"ab\n\ncd", 4, 1, 1},
               {"x\n  ab", 4, 1, 0},
               {"  ab", 2, 1, 0},
               {"aa bb cc", 7, 2, 1}},
              ViCapsWordDfa::EndOfPrevWORD::prev);
}

}  // namespace
}  // namespace quirn::test
