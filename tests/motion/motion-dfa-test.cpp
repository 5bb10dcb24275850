/*
 * Checks the automata behind the vi motions from the bottom up: first the byte classes, then the
 * table each state reads, then the states a text passes through, and after that the combined
 * tables of the fold loops. A builder maps a byte to the next state, a state table holds a
 * builder's results, and an automaton lists one state table per state. Later tests lean on earlier
 * ones, so when several fail, read the first one first. The last two tests cover the path that
 * classifies 64 bytes at once, with the byte-by-byte classifier as the reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fcore/cursor-dfa/chr-class-scan.h"
#include "fcore/cursor-dfa/chr-class.h"
#include "fcore/cursor-dfa/vi-caps-word-dfa.h"
#include "fcore/cursor-dfa/vi-dlr-dfa.h"
#include "fcore/cursor-dfa/vi-h-dfa.h"
#include "fcore/cursor-dfa/vi-l-dfa.h"
#include "fcore/cursor-dfa/vi-word-dfa.h"
#include "lib/base/failure.h"

namespace quirn {
namespace {

using States = std::vector<int>;

// The states an automaton passes reading `text` from state 0.
template <std::size_t N>
States run(const DfaTable::Automaton<N>& dfa, const std::string& text) {
  // State 0 itself is not recorded, so the result has one entry per byte and an empty text gives
  // an empty list.
  States out;
  std::uint8_t s = 0;
  for (unsigned char c : text) {
    s = DfaTable::nextState(dfa, s, c);
    out.push_back(s);
  }
  return out;
}

// Which table each state uses, by identity: the vector shares table values.
template <std::size_t N>
std::vector<const DfaTable::StateTable*> tablesOf(const DfaTable::Automaton<N>& dfa) {
  // Element k is the table that state k reads, so the length is also the number of states that can
  // read a byte.
  return {dfa.begin(), dfa.end()};
}

TEST(MotionDfa, CharacterClasses) {
  // Every byte is in exactly one of the four classes.
  for (int c = 0; c < 256; ++c) {
    // The predicates add up as 0 or 1: a sum of 0 means a gap between the classes, 2 an overlap.
    int n = ChrClass::isWordChr(c) + ChrClass::isBlank(c) + ChrClass::isNewline(c) + ChrClass::isPunct(c);
    EXPECT_EQ(n, 1) << c;
    // A line feed is thus neither blank nor non-blank, and code that tests one of the two can't
    // take it for the other.
    EXPECT_EQ(ChrClass::isNonBlank(c), ChrClass::isWordChr(c) || ChrClass::isPunct(c)) << c;
  }
  for (int c : {'0', '9', 'A', 'Z', '_', 'a', 'z'}) EXPECT_TRUE(ChrClass::isWordChr(c)) << c;
  // The first six are the direct neighbours of the word ranges, such as '/' (47) before '0' and
  // ':' (58) after '9'. They are written as int so that the braced list has a single element type.
  for (int c : {int{'/'}, int{':'}, int{'@'}, int{'['}, int{'`'}, int{'{'}, 0, 127, 128, 254, 255}) EXPECT_TRUE(ChrClass::isPunct(c)) << c;
  for (int c : {9, 11, 12, 13, 32}) EXPECT_TRUE(ChrClass::isBlank(c)) << c;
  EXPECT_TRUE(ChrClass::isNewline(10));
}

// Works in two steps: each table must equal its builder for bytes 0 to 254, then each builder must
// give the right state per class. A wrong state in a table is caught only by the two together.
TEST(MotionDfa, TablesFollowTheirBuilders) {
  struct Case {
    const DfaTable::StateTable* table;
    std::uint8_t (*builder)(std::int32_t);
  } cases[] = {
      {&ViWordDfa::startTable, ViWordDfa::makeStart},
      {&ViWordDfa::startAlphaTable, ViWordDfa::makeStartAlpha},
      {&ViWordDfa::startSpaceTable, ViWordDfa::makeStartSpace},
      {&ViWordDfa::startPunctTable, ViWordDfa::makeStartPunct},
      {&ViWordDfa::startNewlineTable, ViWordDfa::makeStartNewline},
      {&ViCapsWordDfa::startTable, ViCapsWordDfa::makeStart},
      {&ViCapsWordDfa::startNonBlankStateTable, ViCapsWordDfa::makeStartNonBlankState},
      {&ViCapsWordDfa::startSpaceTable, ViCapsWordDfa::makeStartSpace},
      {&ViCapsWordDfa::nonBlankAfterSpaceTable, ViCapsWordDfa::makeNonBlankAfterSpace},
      {&ViCapsWordDfa::startNewlineTable, ViCapsWordDfa::makeStartNewline},
      {&ViDlrDfa::startTable, ViDlrDfa::makeStart},
      {&ViLDfa::startTable, ViLDfa::makeStart},
      {&ViLDfa::chrTable, ViLDfa::makeChr},
      {&ViHDfa::startTable, ViHDfa::makeStart},
      {&ViHDfa::oneNewlineTable, ViHDfa::makeOneNewline},
  };
  for (const auto& k : cases) {
    // Asserted before the loop, which would otherwise index past the end of a shorter table.
    ASSERT_EQ(k.table->size(), 255u);
    for (std::int32_t c = 0; c < 255; ++c) ASSERT_EQ((*k.table)[static_cast<std::size_t>(c)], k.builder(c)) << c;
  }
  // The builders by class (word, blank, punctuation, newline).
  struct ByClass {
    // want[0] to want[3] follow the class order above: for ViWordDfa::makeStart, {1, 2, 3, 8}
    // sends 'x' to 1, a tab to 2, '.' to 3 and a line feed to 8.
    std::uint8_t (*builder)(std::int32_t);
    States want;
  } classes[] = {
      {ViWordDfa::makeStart, {1, 2, 3, 8}},         {ViWordDfa::makeStartAlpha, {1, 4, 13, 10}},
      {ViWordDfa::makeStartSpace, {6, 2, 7, 10}},   {ViWordDfa::makeStartPunct, {14, 5, 3, 10}},
      {ViWordDfa::makeStartNewline, {11, 2, 12, 9}}, {ViCapsWordDfa::makeStart, {1, 2, 1, 5}},
      {ViCapsWordDfa::makeStartNonBlankState, {1, 4, 1, 7}}, {ViCapsWordDfa::makeStartSpace, {3, 2, 3, 7}},
      {ViCapsWordDfa::makeNonBlankAfterSpace, {3, 4, 3, 7}}, {ViCapsWordDfa::makeStartNewline, {3, 2, 3, 6}},
      {ViHDfa::makeStart, {3, 3, 3, 1}},            {ViHDfa::makeOneNewline, {4, 4, 4, 2}},
      {ViLDfa::makeStart, {2, 2, 2, 1}},            {ViLDfa::makeChr, {2, 2, 2, 3}},
      {ViDlrDfa::makeStart, {2, 2, 2, 1}},
  };
  for (const auto& k : classes) {
    for (std::int32_t c : {'x', '7', '_'}) EXPECT_EQ(k.builder(c), k.want[0]) << c;
    for (std::int32_t c : {9, 11, 12, 13, 32}) EXPECT_EQ(k.builder(c), k.want[1]) << c;
    for (std::int32_t c : {0, int{'.'}, int{'~'}, 127, 200, 254}) EXPECT_EQ(k.builder(c), k.want[2]) << c;
    EXPECT_EQ(k.builder(10), k.want[3]);
  }
}

TEST(MotionDfa, StatesShareTables) {
  using namespace ViWordDfa;
  // Thirteen tables serve states 0 to 12. The builders also return 13 and 14, which have no table:
  // a walk can enter them but can't read another byte from there.
  EXPECT_EQ(tablesOf(dfa), (std::vector<const DfaTable::StateTable*>{
                               &startTable, &startAlphaTable, &startSpaceTable, &startPunctTable, &startSpaceTable,
                               &startSpaceTable, &startAlphaTable, &startPunctTable, &startNewlineTable,
                               &startNewlineTable, &startNewlineTable, &startAlphaTable, &startPunctTable}));
  namespace W = ViCapsWordDfa;
  // Here the builders return nothing above 7, so each state a walk can reach has a table.
  EXPECT_EQ(tablesOf(W::dfa), (std::vector<const DfaTable::StateTable*>{
                                  &W::startTable, &W::startNonBlankStateTable, &W::startSpaceTable,
                                  &W::nonBlankAfterSpaceTable, &W::nonBlankAfterSpaceTable, &W::startNewlineTable,
                                  &W::startNewlineTable, &W::startNewlineTable}));
  EXPECT_EQ(tablesOf(ViDlrDfa::dfa), (std::vector<const DfaTable::StateTable*>(3, &ViDlrDfa::startTable)));
  // Only state 2, reached by a character, reads chrTable. It sends a line feed to 3 instead of 1,
  // which tells the end of a filled line from an empty line.
  EXPECT_EQ(tablesOf(ViLDfa::dfa), (std::vector<const DfaTable::StateTable*>{
                                       &ViLDfa::startTable, &ViLDfa::startTable, &ViLDfa::chrTable,
                                       &ViLDfa::startTable}));
  // States 1 and 2 follow a line feed. Their shared table sends another line feed to 2 and other
  // bytes to 4, while the start table gives 1 and 3.
  EXPECT_EQ(tablesOf(ViHDfa::dfa), (std::vector<const DfaTable::StateTable*>{
                                       &ViHDfa::startTable, &ViHDfa::oneNewlineTable, &ViHDfa::oneNewlineTable,
                                       &ViHDfa::startTable, &ViHDfa::startTable}));
}

TEST(MotionDfa, Transitions) {
  // Word texts that reach 13 or 14 end there, since one more byte would raise a failure.
  EXPECT_EQ(run(ViWordDfa::dfa, "ab."), (States{1, 1, 13}));
  EXPECT_EQ(run(ViWordDfa::dfa, ".c"), (States{3, 14}));
  EXPECT_EQ(run(ViWordDfa::dfa, "a\r"), (States{1, 4}));  // CR is a blank, not a newline
  EXPECT_EQ(run(ViWordDfa::dfa, "a  "), (States{1, 4, 2}));
  EXPECT_EQ(run(ViWordDfa::dfa, "\n\n"), (States{8, 9}));
  // Step by step: the blank gives 2, x read from 2 gives 6, the line feed from 6 gives 10, '.'
  // from 10 gives 12, and y from 12 gives 14.
  EXPECT_EQ(run(ViWordDfa::dfa, " x\n.y"), (States{2, 6, 10, 12, 14}));
  EXPECT_EQ(run(ViCapsWordDfa::dfa, "a.b"), (States{1, 1, 1}));
  EXPECT_EQ(run(ViCapsWordDfa::dfa, " a \n\nb"), (States{2, 3, 4, 7, 6, 3}));
  EXPECT_EQ(run(ViHDfa::dfa, "\n\n"), (States{1, 2}));
  // The first line feed follows a character and gives 3; the second is read from 3 with the start
  // table and gives 1.
  EXPECT_EQ(run(ViLDfa::dfa, "a\n\nb"), (States{2, 3, 1, 2}));
  EXPECT_EQ(run(ViDlrDfa::dfa, "a\nb"), (States{2, 1, 2}));
}

// The tables stop at 254; a 255 reads as 254, punctuation and a non-blank.
TEST(MotionDfa, Byte255ReadsAsPunctuation) {
  const std::string b255(1, '\xff');
  EXPECT_EQ(run(ViWordDfa::dfa, "a" + b255), (States{1, 13}));
  // The literals stay apart because 'a' is a hex digit: "\xfea" would be read as one escape.
  EXPECT_EQ(run(ViWordDfa::dfa, b255 + "\xfe" + "a"), (States{3, 3, 14}));
  EXPECT_EQ(run(ViCapsWordDfa::dfa, " " + b255), (States{2, 3}));
  EXPECT_EQ(run(ViHDfa::dfa, b255), (States{3}));
  EXPECT_EQ(run(ViLDfa::dfa, b255 + "\n"), (States{2, 3}));
  EXPECT_EQ(run(ViDlrDfa::dfa, b255), (States{2}));
}

TEST(MotionDfa, StateWithoutTableRaisesSubscript) {
  // These are the first indexes past the automaton's 13 tables. The failure must come from the
  // lookup itself, whatever the byte.
  for (std::uint8_t s : {13, 14}) {
    try {
      DfaTable::nextState(ViWordDfa::dfa, s, 'a');
      ADD_FAILURE() << "no failure for state " << int(s);
    } catch (const Failure& e) {
      EXPECT_EQ(e.kind(), FailKind::Subscript);
    }
  }
}

// The loops' combined step table is the automaton's transition, with the
// restart from state 0 after a final state.
template <class Folder>
void expectFoldTableMatches() {
  // Both arrays are flat, with 256 entries per state: state s and byte c meet at s * 256 + c.
  const auto& t = detail::foldTable<Folder>;
  constexpr std::size_t n = detail::automatonSize<Folder>;
  for (std::size_t s = 0; s < n; ++s) {
    for (int c = 0; c < 256; ++c) {
      std::uint8_t to = DfaTable::nextState(Folder::automaton, static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(c));
      bool final = Folder::isFinal(to);
      // The byte that reaches a final state is read again from state 0, so it also begins the next
      // count. For '.' in state 1, `to` is 13; if the folder calls that final, the byte counts
      // once and the walk goes on from 3.
      std::uint8_t from = final ? DfaTable::nextState(Folder::automaton, 0, static_cast<std::uint8_t>(c)) : to;
      ASSERT_EQ(t.counted[s * 256 + static_cast<std::size_t>(c)], final ? 1 : 0) << s << " " << c;
      // `next` holds the row offset, not the state: state 3 is stored as 768, and a loop only has
      // to add the byte.
      ASSERT_EQ(t.next[s * 256 + static_cast<std::size_t>(c)], from * 256) << s << " " << c;
    }
  }
}

// Folders over the same automaton differ in which states are final, so each has a table of its own
// to check.
TEST(MotionDfa, FoldTablesFollowTheAutomata) {
  expectFoldTableMatches<ViWordDfa::StartOfNextWord::Folder>();
  expectFoldTableMatches<ViWordDfa::StartOfNextWordForDelete::Folder>();
  expectFoldTableMatches<ViWordDfa::EndOfCurrentWordFolder>();
  expectFoldTableMatches<ViWordDfa::EndOfCurrentWord::Folder>();
  expectFoldTableMatches<ViWordDfa::StartOfCurrentWordFolder>();
  expectFoldTableMatches<ViWordDfa::EndOfPrevWord::Folder>();
  expectFoldTableMatches<ViCapsWordDfa::StartOfNextWORD::Folder>();
  expectFoldTableMatches<ViCapsWordDfa::StartOfNextWORDForDelete::Folder>();
  expectFoldTableMatches<ViCapsWordDfa::EndOfCurrentWORDFolder>();
  expectFoldTableMatches<ViCapsWordDfa::EndOfCurrentWORD::Folder>();
  expectFoldTableMatches<ViCapsWordDfa::StartOfCurrentWORDFolder>();
  expectFoldTableMatches<ViCapsWordDfa::EndOfPrevWORD::Folder>();
  expectFoldTableMatches<ViDlrDfa::ViDlr::Folder>();
  expectFoldTableMatches<ViDlrDfa::StartOfNextLine::Folder>();
}

// Every 64-byte classifier this processor runs against the byte-by-byte one,
// with every byte value at every position of the block.
TEST(MotionDfa, ClassMasksOfEveryByteAtEveryPosition) {
  std::vector<std::uint8_t> bytes;
  // At a fixed block position, the four blocks of one shift hold values 64 apart (64 * 7 is 192
  // modulo 256). The 64 shifts fill the gaps, so each position meets each of the 256 values
  // exactly once.
  for (int shift = 0; shift < 64; ++shift)
    for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<std::uint8_t>(c * 7 + shift));
  const std::vector<ChrClassScan::Path> paths = ChrClassScan::paths();
  // The list runs from the reference path to the fastest one, and the loop below also runs the
  // reference against itself.
  ASSERT_EQ(paths.front(), ChrClassScan::Path::Bytewise);
  EXPECT_EQ(paths.back(), ChrClassScan::fastest());
  for (ChrClassScan::Path path : paths) {
    for (std::size_t at = 0; at + 64 <= bytes.size(); at += 64) {
      std::uint64_t fast[ChrClassScan::kClasses], slow[ChrClassScan::kClasses];
      ChrClassScan::classify64On(path, bytes.data() + at, fast);
      ChrClassScan::classify64Bytewise(bytes.data() + at, slow);
      for (int k = 0; k < ChrClassScan::kClasses; ++k)
        ASSERT_EQ(fast[k], slow[k]) << static_cast<int>(path) << " " << at << " " << k;
    }
  }
}

// The word motions take the 64-byte path, so the folds' tests against the
// step-by-step walk cover it.
TEST(MotionDfa, WordMotionsFoldByClass) {
  // Checked at compile time: a change that takes one of these folders off the class path stops the
  // build. The ForDelete folders are not listed, so nothing is promised about them here.
  static_assert(detail::foldTable<ViWordDfa::StartOfNextWord::Folder>.byClass);
  static_assert(detail::foldTable<ViWordDfa::EndOfCurrentWordFolder>.byClass);
  static_assert(detail::foldTable<ViWordDfa::StartOfCurrentWordFolder>.byClass);
  static_assert(detail::foldTable<ViWordDfa::EndOfPrevWord::Folder>.byClass);
  static_assert(detail::foldTable<ViCapsWordDfa::StartOfNextWORD::Folder>.byClass);
  static_assert(detail::foldTable<ViCapsWordDfa::EndOfCurrentWORDFolder>.byClass);
  static_assert(detail::foldTable<ViCapsWordDfa::StartOfCurrentWORDFolder>.byClass);
  // The start state reads like no class: the walk takes one byte first.
  EXPECT_EQ(detail::foldTable<ViWordDfa::StartOfNextWord::Folder>.classOfState[0], detail::kNoClass);
}

}  // namespace
}  // namespace quirn
