// The cursor commands and the counted moves, called directly on states over
// texts loaded as the shells load them and over the same texts in other
// piece layouts. Every result is checked the same way: the text unchanged,
// the cursor on the text, the pending command gone, and either nothing sent
// or one DRAW that is bit for bit the frame of the resulting state.
#include "fcore/normal-mode/normal-move.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fcore/move/make-dfa-move.h"
#include "fcore/move/make-move.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "lib/base/failure.h"
#include "render/screen.h"
#include "support/app-driver.h"
#include "support/buffers.h"

namespace quirn::test {
namespace {

using Command = std::function<AppState(const AppState&)>;

// The state over `text` with the cursor at `cursor` and a count pending, as
// the grammar hands it over: as loaded, and in the layouts of the buffer
// tests with the editing point away from the cursor.
std::vector<AppState> statesOver(const std::string& t, std::int32_t cursor, std::uint32_t seed = 5) {
  std::vector<LineGap> buffers = {loadLines(t)};
  const std::int32_t n = static_cast<std::int32_t>(t.size());
  for (std::int32_t point : {n / 2, cursor})
    for (const LineGap& b : layouts(t, point, seed)) buffers.push_back(b);
  std::vector<AppState> out;
  for (const LineGap& b : buffers) {
    AppState s = AppType::init(b);
    s.cursorIdx = cursor;
    s.mode = Mode::NORMAL_MODE(bytesOf("12"));
    out.push_back(s);
  }
  return out;
}

bool bitEqual(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// What is wrong with `after`, the result of a command on `before`; "" when
// nothing is.
std::string resultError(const AppState& before, const AppState& after) {
  if (!after.mode.isNormal() || !after.mode.pending.empty()) return "a command is still pending";
  if (text(after) != text(before)) return "the text changed";
  if (after.windowWidth != before.windowWidth || after.windowHeight != before.windowHeight)
    return "the window size changed";
  const std::int32_t last = std::max(after.buffer.textLength - 1, 0);
  if (after.cursorIdx < 0 || after.cursorIdx > last) return "cursor " + std::to_string(after.cursorIdx) + " off the text";
  if (after.msgs.isEmpty()) {
    if (after.cursorIdx != before.cursorIdx || after.startLine != before.startLine ||
        after.visualScrollColumn != before.visualScrollColumn)
      return "moved without a frame";
    return "";
  }
  if (after.msgs.length() != 1 || after.msgs.head().kind != DrawMsg::Kind::DRAW) return "not one DRAW";
  const std::int32_t w = after.windowWidth, h = after.windowHeight;
  const std::vector<float> want = Rect::join(NormalModeTextBuilder::startBuild(
      LineGap::goToLine(after.buffer, after.startLine), after.startLine, after.cursorIdx, after.visualScrollColumn,
      after.searchList, static_cast<float>(w), static_cast<float>(h), w, h, {}));
  if (!bitEqual(*after.msgs.head().vertices, want)) return "the DRAW is not the frame of the resulting state";
  return "";
}

// Runs the command on the text in every layout; every result must be sound
// and all of them equal. Returns the first result.
AppState runOnStates(const std::vector<AppState>& states, const Command& command,
                     const std::function<void(AppState&)>& setUp = {}) {
  AppState first;
  for (std::size_t k = 0; k < states.size(); ++k) {
    AppState before = states[k];
    if (setUp) setUp(before);
    const AppState after = command(before);
    auto where = [&] { return shown(text(before)) + " [" + std::to_string(before.cursorIdx) + "] " + layout(before.buffer); };
    const std::string error = resultError(before, after);
    EXPECT_EQ(error, "") << where();
    if (k == 0) {
      first = after;
      continue;
    }
    const bool same = after.cursorIdx == first.cursorIdx && after.startLine == first.startLine &&
                      after.visualScrollColumn == first.visualScrollColumn &&
                      after.msgs.length() == first.msgs.length() &&
                      (after.msgs.isEmpty() || bitEqual(*after.msgs.head().vertices, *first.msgs.head().vertices));
    EXPECT_TRUE(same) << "the layout changed the result: " << where();
  }
  return first;
}

AppState runOn(const std::string& t, std::int32_t cursor, const Command& command,
               const std::function<void(AppState&)>& setUp = {}) {
  return runOnStates(statesOver(t, cursor), command, setUp);
}

constexpr std::int32_t noMove = -1;

struct Case {
  std::string text;
  std::int32_t cursor, count;
  std::int32_t want;  // the cursor after, or noMove: nothing sent
};

void expectCases(const std::string& name, const std::vector<Case>& cases,
                 const std::function<AppState(const AppState&, std::int32_t)>& command) {
  for (const Case& c : cases) {
    const AppState after = runOn(c.text, c.cursor, [&](const AppState& s) { return command(s, c.count); });
    const std::string where = name + " " + shown(c.text) + " [" + std::to_string(c.cursor) + "] x" +
                              std::to_string(c.count);
    if (c.want == noMove) {
      EXPECT_TRUE(after.msgs.isEmpty()) << where;
      EXPECT_EQ(after.cursorIdx, c.cursor) << where;
    } else {
      EXPECT_EQ(after.msgs.length(), 1) << where;
      EXPECT_EQ(after.cursorIdx, c.want) << where;
    }
  }
}

std::string lines(int n, const std::string& line) {
  std::string t;
  for (int i = 0; i < n; ++i) t += line + "\n";
  return t;
}

// ---------------------------------------------------------------- gg, G, count G

TEST(NormalMove, MoveToStartResetsTheView) {
  const std::string t = lines(40, std::string(120, 'x'));
  const AppState after = runOn(t, 30 * 121 + 100, NormalMove::moveToStart, [](AppState& s) {
    s.windowWidth = 400;
    s.windowHeight = 200;
    s.startLine = 25;
    s.visualScrollColumn = 70;
  });
  EXPECT_EQ(after.cursorIdx, 0);
  EXPECT_EQ(after.startLine, 0);
  EXPECT_EQ(after.visualScrollColumn, 0);
  EXPECT_EQ(runOn("", 0, NormalMove::moveToStart).cursorIdx, 0);
}

TEST(NormalMove, MoveToEnd) {
  expectCases("G",
              {{"ab\ncd\n", 0, 1, 4},      // the last character, not the final LF
               {"ab\ncd\n\n", 0, 1, 6},    // an empty last line: its LF
               {"ab\ncd", 0, 1, 4},        // no final break
               {"ab\r\ncd\r\n", 0, 1, 6},  // the CR before the final LF is a character
               {"\n", 0, 1, 0},
               {"", 0, 1, 0}},
              [](const AppState& s, std::int32_t) { return NormalMove::moveToEnd(s); });
  // The view shows the text's last lines: 100 breaks, 43 lines in view.
  EXPECT_EQ(runOn(lines(100, "abc"), 5, NormalMove::moveToEnd).startLine, 57);
}

TEST(NormalMove, MoveToLine) {
  expectCases("count G",
              {{"ab\ncd\n", 0, 1, 3},
               {"a\n\nb\n", 0, 1, 2},  // an empty line: its own LF
               {"a\n\nb\n", 3, 2, 3},
               {"ab\ncd", 0, 1, 3},
               {"a\nb", 0, 1, 2},
               {"ab\r\ncd\r\n", 0, 1, 4},
               {"ab\rcd\r", 0, 1, 3},  // a lone CR ends a line
               {"a\n\n", 0, 1, 2},
               // Beyond the last line: where G goes.
               {"ab\ncd\n", 0, 2, 4},
               {"ab\ncd\n", 0, 9, 4},
               {"ab\ncd", 0, 2, 4},
               {"a\n\n", 0, 2, 2},
               {"a\n\n", 0, 7, 2},
               {"ab\ncd\n", 0, INT_MAX - 1, 4},
               {"\n", 0, 3, 0},
               {"", 0, 3, 0}},
              NormalMove::moveToLine);
  // Beyond the last line it agrees with G in everything.
  for (const std::string t : {"ab\ncd\n", "ab\ncd\n\n", "ab\ncd", "x\r\ny\r\n", "\n"}) {
    const std::int32_t breaks = load(t).buffer.lineLength;
    for (std::int32_t line : {breaks + 1, breaks + 40}) {
      const AppState a = runOn(t, 0, [line](const AppState& s) { return NormalMove::moveToLine(s, line); });
      const AppState g = runOn(t, 0, NormalMove::moveToEnd);
      EXPECT_EQ(a.cursorIdx, g.cursorIdx) << shown(t) << " " << line;
      EXPECT_TRUE(bitEqual(*a.msgs.head().vertices, *g.msgs.head().vertices)) << shown(t) << " " << line;
    }
  }
  // The view follows the cursor's line: line 150 of 200 lands on row 40.
  const AppState far = runOn(lines(200, "abcd"), 0, [](const AppState& s) { return NormalMove::moveToLine(s, 150); });
  EXPECT_EQ(far.cursorIdx, 150 * 5);
  EXPECT_EQ(far.startLine, 110);
}

// ---------------------------------------------------------------- j, k

// Lines: 0 "abcdef" (0-6), 1 "ab" (7-9), 2 "" (10), 3 "abcd" (11-15), 4 "xyz" (16-19).
const std::string upDown = "abcdef\nab\n\nabcd\nxyz\n";

TEST(NormalMove, MoveCursorDown) {
  expectCases("j",
              {{upDown, 4, 1, 8},    // the column is past the line's end: its last character
               {upDown, 4, 2, 10},   // onto an empty line: its LF
               {upDown, 10, 1, 11},  // from an empty line: the first character
               {upDown, 8, 2, 12},   // over an empty line, the column carried
               {upDown, 17, 1, 17},  // on the last line: stays, and still draws
               {upDown, 12, 5, 17},  // past the end: the last line, the column carried
               {upDown, 8, 5, 17},
               {upDown, 10, 9, 19},  // from an LF past the end: the final LF
               {upDown, 6, 1, 7},    // from the LF ending a line: the next line's start
               {upDown, 0, INT_MAX, 16},
               {"ab\ncd", 1, 1, 4},
               {"ab\ncd", 0, 3, 3},
               {"abc\r\nde\r\n\r\nfg\r\n", 1, 1, 6},
               {"\rab", 0, 1, 1},  // a lone CR at the start ends line 0
               {"\n", 0, 1, 0},
               {"\n\n", 0, 1, 1},
               {"", 0, 1, 0}},
              NormalMove::moveCursorDown);
  // A count that runs the line number past the largest integer fails.
  try {
    NormalMove::moveCursorDown(statesOver(upDown, 8)[0], INT_MAX);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& e) {
    EXPECT_EQ(e.kind(), FailKind::Overflow);
  }
}

TEST(NormalMove, MoveCursorUp) {
  expectCases("k",
              {{upDown, 12, 1, 10},  // onto an empty line: its LF
               {upDown, 14, 2, 8},   // the column is past the line's end
               {upDown, 14, 9, 3},   // clamped to the first line, the column carried
               {upDown, 2, 1, 2},    // on the first line: stays there
               {upDown, 10, 1, 7},   // from an empty line: the first character
               {upDown, 10, 5, 0},
               {upDown, 17, 4, 1},
               {upDown, 17, INT_MAX, 1},
               {"ab\ncd", 4, 1, 1},
               {"\n\n", 1, 1, 0},
               {"", 0, 1, 0}},
              NormalMove::moveCursorUp);
}

TEST(NormalMove, UpAndDownMoveTheView) {
  // The view follows the target line: line 60 of 100 lands on row 40.
  const AppState down = runOn(lines(100, "abc"), 1, [](const AppState& s) { return NormalMove::moveCursorDown(s, 60); });
  EXPECT_EQ(down.cursorIdx, 60 * 4 + 1);
  EXPECT_EQ(down.startLine, 20);
  const AppState up = runOn(lines(100, "abc"), 61 * 4, [](const AppState& s) { return NormalMove::moveCursorUp(s, 50); },
                            [](AppState& s) { s.startLine = 30; });
  EXPECT_EQ(up.cursorIdx, 11 * 4);
  EXPECT_EQ(up.startLine, 8);
  // From column 90 of a wide line to a short line: scrolled back left.
  const std::string wide = std::string(100, 'w') + "\nabcde\n";
  const AppState left = runOn(wide, 90, [](const AppState& s) { return NormalMove::moveCursorDown(s, 1); },
                              [](AppState& s) { s.visualScrollColumn = 11; });
  EXPECT_EQ(left.cursorIdx, 105);
  EXPECT_EQ(left.visualScrollColumn, 4);
}

// ---------------------------------------------------------------- %, ^

TEST(NormalMove, MoveToMatchingPair) {
  expectCases("%",
              {{"(ab)", 0, 1, 3},
               {"(ab)", 3, 1, 0},
               {"(ab)", 1, 1, 0},  // the next bracket is the closing one
               {"a<b>", 0, 1, 3},
               {"{[}]", 0, 1, 2},  // only brackets of its own kind count
               {"x(a(b)c)", 0, 1, 7},
               {"ab\ncd(e[f]g)\n", 0, 1, 11},  // the bracket is on a later line
               {"abc\n", 0, 1, noMove},
               {"(ab\n", 0, 1, noMove},  // no partner
               {"(a)b\n", 3, 1, noMove},
               {"", 0, 1, noMove}},
              [](const AppState& s, std::int32_t) { return NormalMove::moveToMatchingPair(s); });
  // A partner far below moves the view.
  const AppState far = runOn("(\n" + lines(100, "ab") + ")\n", 0, NormalMove::moveToMatchingPair);
  EXPECT_EQ(far.cursorIdx, 2 + 300);
  EXPECT_EQ(far.startLine, 102 - 43);  // line 101 of 102: the text's last lines
}

TEST(NormalMove, FirstNonSpaceChr) {
  expectCases("^",
              {{"   ab\n", 4, 1, 3},
               {"   ab\n", 0, 1, 3},
               {"\tab\n", 2, 1, 0},      // a tab stops it
               {" \t ab\n", 4, 1, 1},
               {"x\n   \n", 3, 1, 5},    // a line of spaces: its LF
               {"ab\n  cd", 6, 1, 5},
               {"  ", 1, 1, 1},          // spaces to the end: the last one
               {"\n", 0, 1, 0}},
              [](const AppState& s, std::int32_t) { return NormalMove::firstNonSpaceChr(s); });
}

// ---------------------------------------------------------------- n, N

TEST(NormalMove, NextAndPrevMatch) {
  const std::string t = "ab cd ef gh\n";
  const MatchList matches = PersistentVector::ofRanges({{0, 1}, {3, 4}, {9, 10}});
  struct MatchCase {
    std::int32_t cursor, count, next, prev;
  } cases[] = {{1, 1, 3, 9}, {9, 1, 0, 3}, {0, 1, 3, 9}, {5, 2, 0, 0}};
  for (const MatchCase& c : cases) {
    auto withMatches = [&](AppState& s) { s.searchList = matches; };
    const AppState n = runOn(t, c.cursor, [&](const AppState& s) { return NormalMove::moveToNextMatch(s, c.count); },
                             withMatches);
    const AppState p = runOn(t, c.cursor, [&](const AppState& s) { return NormalMove::moveToPrevMatch(s, c.count); },
                             withMatches);
    EXPECT_EQ(n.cursorIdx, c.next) << c.cursor << " x" << c.count;
    EXPECT_EQ(p.cursorIdx, c.prev) << c.cursor << " x" << c.count;
    EXPECT_EQ(n.msgs.length(), 1);
    EXPECT_EQ(p.msgs.length(), 1);
  }
  // No matches: nothing sent.
  EXPECT_TRUE(runOn(t, 4, [](const AppState& s) { return NormalMove::moveToNextMatch(s, 1); }).msgs.isEmpty());
  EXPECT_TRUE(runOn(t, 4, [](const AppState& s) { return NormalMove::moveToPrevMatch(s, 2); }).msgs.isEmpty());
}

// ---------------------------------------------------------------- f, t, F, T

// a , b , c LF d , e LF
// 0 1 2 3 4 5  6 7 8 9
const std::string commas = "a,b,c\nd,e\n";

TEST(NormalMove, CharacterSearches) {
  auto f = [](std::uint8_t c) { return [c](const AppState& s, std::int32_t n) { return NormalMove::toNextChr(s, n, c); }; };
  auto t = [](std::uint8_t c) { return [c](const AppState& s, std::int32_t n) { return NormalMove::tillNextChr(s, n, c); }; };
  auto F = [](std::uint8_t c) { return [c](const AppState& s, std::int32_t n) { return NormalMove::toPrevChr(s, n, c); }; };
  auto T = [](std::uint8_t c) { return [c](const AppState& s, std::int32_t n) { return NormalMove::tillPrevChr(s, n, c); }; };
  expectCases("f,", {{commas, 0, 1, 1}, {commas, 0, 2, 3}, {commas, 0, 3, 7}, {commas, 0, 9, 7}, {commas, 7, 1, noMove}},
              f(','));
  expectCases("f", {{commas, 0, 1, noMove}}, f('z'));
  expectCases("f\\n", {{commas, 0, 2, 9}, {commas, 9, 1, noMove}}, f('\n'));
  expectCases("f\\xff", {{"a\xff" "b\xff", 0, 2, 3}}, f(0xff));
  expectCases("f", {{"", 0, 1, noMove}}, f('a'));
  // t onto the very next character stays, and still draws.
  expectCases("t,", {{commas, 0, 1, 0}, {commas, 0, 2, 2}, {commas, 4, 1, 6}, {commas, 8, 1, noMove}}, t(','));
  expectCases("t", {{"", 0, 1, noMove}}, t('a'));
  expectCases("F,", {{commas, 8, 1, 7}, {commas, 8, 2, 3}, {commas, 8, 5, 1}, {commas, 0, 1, noMove}}, F(','));
  expectCases("F", {{"", 0, 1, noMove}}, F('a'));
  expectCases("T,", {{commas, 8, 1, 8}, {commas, 8, 2, 4}, {commas, 1, 1, noMove}}, T(','));
  expectCases("T", {{"", 0, 1, noMove}}, T('a'));
}

// The cursor on the LF that ends a line wider than the view is drawn right
// of the line's last character, and the view scrolls to show it.
TEST(NormalMove, CursorOnTheLfOfAWideLineStaysInView) {
  const std::string t = std::string(30, 'a') + "\nb\n";
  const AppState after = runOn(t, 0, [](const AppState& s) { return NormalMove::toNextChr(s, 1, '\n'); },
                               [](AppState& s) {
                                 s.windowWidth = 260;  // 20 cells: span 19
                                 s.windowHeight = 100;
                               });
  EXPECT_EQ(after.cursorIdx, 30);
  EXPECT_EQ(after.visualScrollColumn, 11);
  const Screen s = readScreen(drawn(*after.msgs.head().vertices, 260, 100), 0, 0, 20, 2, cozettePatterns());
  EXPECT_EQ(s.text[0], std::string(19, 'a') + " ");
  EXPECT_EQ(s.paper[0], std::string(19, '.') + "C");
}

// ---------------------------------------------------------------- counted moves

using Move = AppState (*)(const AppState&, std::int32_t);

struct NamedMove {
  const char* key;
  Move move;
};

const NamedMove dfaMoves[] = {
    {"h", MakeDfaMove<DfaMotion::Left>::move},       {"l", MakeDfaMove<DfaMotion::Right>::move},
    {"w", MakeDfaMove<DfaMotion::NextWord>::move},   {"W", MakeDfaMove<DfaMotion::NextWORD>::move},
    {"b", MakeDfaMove<DfaMotion::WordStart>::move},  {"B", MakeDfaMove<DfaMotion::WORDStart>::move},
    {"e", MakeDfaMove<DfaMotion::WordEnd>::move},    {"E", MakeDfaMove<DfaMotion::WORDEnd>::move},
    {"$", MakeDfaMove<DfaMotion::LineEnd>::move},    {"ge", MakeDfaMove<DfaMotion::PrevWordEnd>::move},
    {"gE", MakeDfaMove<DfaMotion::PrevWORDEnd>::move}, {"0", MakeMove<StepMotion::LineStart>::move},
};

Move moveOf(const std::string& key) {
  for (const NamedMove& m : dfaMoves)
    if (key == m.key) return m.move;
  ADD_FAILURE() << "no move " << key;
  return nullptr;
}

TEST(CountedMoves, Keys) {
  struct KeyCase {
    const char* key;
    Case c;
  } cases[] = {
      {"w", {"ab cd\n", 0, 1, 3}},
      {"w", {"ab cd\n", 3, 1, 4}},  // past the end: the last character, off the final LF
      {"w", {"ab cd", 3, 1, 4}},
      {"w", {"ab cd\n\n", 3, 1, 6}},  // the final LF of an empty last line stays
      {"w", {"a.b c\n", 0, 2, 2}},
      {"W", {"a.b c\n", 0, 1, 4}},
      {"l", {"abc\n", 2, 1, 2}},  // the last character: stays
      {"l", {"ab\ncd\n", 1, 1, 3}},  // the line's last character: the next line's first
      {"l", {"ab\ncd\n", 1, 3, 4}},
      {"l", {"ab\n\ncd\n", 3, 1, 4}},  // from an empty line
      {"h", {"ab\n", 0, 1, 0}},
      {"h", {"ab\ncd\n", 3, 1, 1}},  // the first character: the line above's last
      {"h", {"ab\n\ncd\n", 4, 1, 3}},  // onto an empty line: its LF
      {"h", {"abcd\n", 3, 9, 0}},
      {"e", {"ab cd\n", 0, 1, 1}},
      {"e", {"ab cd\n", 1, 1, 4}},  // from the end of a word: the next word's end
      {"e", {"ab cd ef\n", 0, 2, 4}},
      {"E", {"a.b c.d\n", 0, 1, 2}},
      {"E", {"a.b c.d\n", 2, 1, 6}},
      {"b", {"ab cd\n", 3, 1, 0}},  // from the start of a word: the previous word's start
      {"b", {"ab cd\n", 4, 1, 3}},
      {"b", {"ab cd\n", 0, 1, 0}},
      {"B", {"a.b c.d\n", 6, 1, 4}},
      {"B", {"a.b c.d\n", 4, 1, 0}},
      {"$", {"abc\ndef\n", 0, 5, 2}},  // the count is ignored
      {"$", {"abc\n\n", 4, 1, 4}},
      {"$", {"abc", 0, 1, 2}},
      {"ge", {"ab cd\n", 4, 1, 1}},
      {"ge", {"ab\n\ncd\n", 4, 1, 3}},  // onto an empty line: its own LF
      {"ge", {"a\n\nb\n", 2, 1, 0}},    // from an empty line: the word above
      {"ge", {"ab\n\n\ncd\n", 5, 2, 3}},
      {"ge", {"ab\n", 0, 1, 0}},
      {"gE", {"a.b c.d\n", 5, 1, 2}},
      {"gE", {"ab\n\ncd\n", 4, 1, 1}},  // empty lines do not stop it
      {"0", {"ab\ncd\n", 4, 1, 3}},
      {"0", {"ab\ncd\n", 1, 1, 0}},
      {"0", {"ab\ncd", 4, 1, 3}},
      {"0", {"a\n\n", 2, 1, 2}},
  };
  for (const KeyCase& k : cases) expectCases(k.key, {k.c}, moveOf(k.key));
  // On a text of one line break, or none, every move stays at 0.
  for (const NamedMove& m : dfaMoves)
    for (std::int32_t count : {1, 3}) expectCases(m.key, {{"\n", 0, count, 0}, {"", 0, count, 0}}, m.move);
}

// ---------------------------------------------------------------- every byte

// Every command from every cursor on a text of all 256 byte values, CR LF and
// lone CR line ends, empty and wide lines: the results are sound and do not
// depend on the layout (runOn checks both).
TEST(NormalMove, EveryCommandOnEveryByte) {
  std::string t = "(ab [c] {d}\r\n\n  \tx<y>z\rw\n";
  for (int c = 0; c < 256; ++c) {
    t += static_cast<char>(c);
    if (c % 37 == 0) t += "\n\n";
  }
  t += std::string(90, 'q') + "\r\n)\n";
  std::vector<Command> commands = {NormalMove::moveToStart, NormalMove::moveToEnd, NormalMove::moveToMatchingPair,
                                   NormalMove::firstNonSpaceChr};
  for (std::int32_t n : {1, 4}) {
    commands.push_back([n](const AppState& s) { return NormalMove::moveToLine(s, n); });
    commands.push_back([n](const AppState& s) { return NormalMove::moveCursorUp(s, n); });
    commands.push_back([n](const AppState& s) { return NormalMove::moveCursorDown(s, n); });
    for (std::uint8_t c : {std::uint8_t{'\n'}, std::uint8_t{'\r'}, std::uint8_t{0xff}, std::uint8_t{'a'}}) {
      commands.push_back([n, c](const AppState& s) { return NormalMove::toNextChr(s, n, c); });
      commands.push_back([n, c](const AppState& s) { return NormalMove::tillNextChr(s, n, c); });
      commands.push_back([n, c](const AppState& s) { return NormalMove::toPrevChr(s, n, c); });
      commands.push_back([n, c](const AppState& s) { return NormalMove::tillPrevChr(s, n, c); });
    }
    for (const NamedMove& m : dfaMoves) commands.push_back([n, m](const AppState& s) { return m.move(s, n); });
  }
  const std::int32_t length = static_cast<std::int32_t>(t.size());
  for (std::int32_t cursor = 0; cursor < length; cursor += 13) {
    const std::vector<AppState> states = statesOver(t, cursor, static_cast<std::uint32_t>(cursor));
    for (const Command& command : commands)
      runOnStates(states, command, [](AppState& s) {
        s.windowWidth = 130;  // 10 cells, 2 lines: the frames stay small
        s.windowHeight = 50;
        s.startLine = 2;
        s.visualScrollColumn = 3;
      });
  }
}

}  // namespace
}  // namespace quirn::test
