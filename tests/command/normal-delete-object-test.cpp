// The text-object deletions, called directly on loaded states: the word and
// WORD objects, inside and around, and the bracket pairs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/command-check.h"
#include "fcore/normal-mode/normal-delete.h"
#include "fcore/search-list/search-list.h"
#include "support/buffers.h"

namespace quirn {
namespace {

struct ObjectCase {
  std::string text;
  std::int32_t cursor;
  std::string object;  // "i" or "a", then "w", "W" or a bracket
  std::string after;
  std::int32_t cursorAfter;
  std::optional<std::string> yank;  // what goes; none when the command is dropped
};

std::pair<std::uint8_t, std::uint8_t> pairOf(char key) {
  const std::string opens = "([{<", closes = ")]}>";
  std::size_t i = opens.find(key);
  if (i == std::string::npos) i = closes.find(key);
  return {static_cast<std::uint8_t>(opens.at(i)), static_cast<std::uint8_t>(closes.at(i))};
}

template <class Delete>
AppState deleteObject(const AppState& app, const std::string& object) {
  const bool inside = object[0] == 'i';
  if (object[1] == 'w') return inside ? Delete::deleteInsideWord(app) : Delete::deleteAroundWord(app);
  if (object[1] == 'W') return inside ? Delete::deleteInsideWORD(app) : Delete::deleteAroundWORD(app);
  const auto [open, close] = pairOf(object[1]);
  return inside ? Delete::deleteInsidePair(app, open, close) : Delete::deleteAroundPair(app, open, close);
}

// Each case in every piece layout, through both instances: the same text and
// cursor, a DRAW of the state's own frame, bit for bit the same in every
// layout, and from the yank-delete instance a YANK of exactly what went. A
// dropped command sends nothing and keeps the state but for the pending keys.
// With a confirmed search the matches are those of the new text.
void runObjectCases(const std::vector<ObjectCase>& cases) {
  for (const ObjectCase& c : cases) {
    const std::string what = "d" + c.object + " at " + std::to_string(c.cursor) + " on " + shown(c.text);
    std::vector<float> frame;
    for (const LineGap& layout : test::layouts(c.text, c.cursor, 17)) {
      AppState start = test::over(at(c.text, c.cursor), layout);
      start.mode = Mode::NORMAL_MODE(bytesOf("d" + c.object.substr(0, 1)));
      const AppState plain = deleteObject<NormalDelete>(start, c.object);
      const AppState yanking = deleteObject<NormalYankDelete>(start, c.object);
      for (const AppState* app : {&plain, &yanking}) {
        EXPECT_EQ(test::pending(*app), "") << what;
        if (!c.yank) {
          EXPECT_EQ(kinds(*app), "") << what;
          test::expectSameView(*app, start);
          continue;
        }
        EXPECT_EQ(text(*app), c.after) << what;
        EXPECT_EQ(app->cursorIdx, c.cursorAfter) << what;
        test::expectFrameOfState(*app);
        if (frame.empty()) frame = *test::drawn(*app);
        EXPECT_TRUE(frame == *test::drawn(*app)) << "layouts or instances draw different frames: " << what;
      }
      if (!c.yank) continue;
      EXPECT_EQ(kinds(plain), "D") << what;
      EXPECT_EQ(kinds(yanking), "DY") << what;
      EXPECT_EQ(test::yanked(yanking), c.yank) << what;
    }
    if (!c.yank) continue;
    AppState searching = at(c.text, c.cursor);
    searching.dfa = CaseInsensitiveDfa::fromString(std::string_view("b"));
    searching.searchList = SearchList::build(searching.buffer, searching.dfa).list;
    const AppState app = deleteObject<NormalYankDelete>(searching, c.object);
    EXPECT_EQ(PersistentVector::toVector(app.searchList),
              PersistentVector::toVector(SearchList::build(app.buffer, app.dfa).list))
        << what;
  }
}

TEST(NormalDeleteObject, InsideWord) {
  runObjectCases({
      // Any character of a word: the cursor on what followed it.
      {"abc def\n", 0, "iw", " def\n", 0, "abc"},
      {"abc def\n", 1, "iw", " def\n", 0, "abc"},
      {"abc def\n", 2, "iw", " def\n", 0, "abc"},
      {"abc def\n", 5, "iw", "abc \n", 3, "def"},  // the line's end: back off the LF
      {"ab   cd\n", 3, "iw", "abcd\n", 2, "   "},  // a blank run, the words join
      {"ab.cd\n", 2, "iw", "abcd\n", 2, "."},      // punctuation alone
      {"a\xe9\xff b\n", 2, "iw", "a b\n", 1, "\xe9\xff"},  // bytes above 127 are punctuation
      {"ab\x01\x7f\n", 0, "iw", "\x01\x7f\n", 0, "ab"},
      {"a_1-x\n", 1, "iw", "-x\n", 0, "a_1"},
      {"abc", 2, "iw", "\n", 0, "abc"},           // the whole text: a lone LF
      {"ab cd", 4, "iw", "ab ", 2, "cd"},          // a text without an LF
      {"ab\r\ncd\r\n", 4, "iw", "ab\r\n\r\n", 4, "cd"},  // the CR stays with its line
      {"ab\n\ncd\n", 3, "iw", "", 0, std::nullopt},      // an empty line
      {"\n", 0, "iw", "", 0, std::nullopt},
      {"ab\n", 2, "iw", "", 0, std::nullopt},            // on an LF
  });
}

TEST(NormalDeleteObject, InsideWORD) {
  runObjectCases({
      {"ab.cd ef\n", 3, "iW", " ef\n", 0, "ab.cd"},  // letters, punctuation, letters: all of it
      {"x a\xff(b y\n", 4, "iW", "x  y\n", 2, "a\xff(b"},
      {"ab  cd\n", 2, "iW", "abcd\n", 2, "  "},
      {"ab c.d\n", 4, "iW", "ab \n", 2, "c.d"},
      {"a\tb\n", 1, "iW", "ab\n", 1, "\t"},  // a tab is a blank
      {"\n", 0, "iW", "", 0, std::nullopt},
      {"ab\n\n", 3, "iW", "", 0, std::nullopt},
  });
}

TEST(NormalDeleteObject, AroundWord) {
  runObjectCases({
      {"ab cd\n", 1, "aw", "cd\n", 0, "ab "},      // the word and the blank after it
      {"ab   cd\n", 0, "aw", "cd\n", 0, "ab   "},
      {"ab.cd\n", 0, "aw", ".cd\n", 0, "ab"},      // punctuation follows: the word alone
      {"ab..cd\n", 3, "aw", "abcd\n", 2, ".."},
      {"ab  cd\n", 4, "aw", "ab  \n", 3, "cd"},    // blanks before stay, the cursor on the last
      {"ab  cd  ef\n", 2, "aw", "abef\n", 2, "  cd  "},  // from a blank: blanks, word, blanks
      {"ab  cd\n", 3, "aw", "ab\n", 1, "  cd"},
      {"ab  .,x\n", 2, "aw", "abx\n", 2, "  .,"},  // the run of the first character after the blanks
      {"  ab cd\n", 0, "aw", "cd\n", 0, "  ab "},  // a line's leading blanks, the word, a blank
      {"ab  \ncd\n", 2, "aw", "ab\ncd\n", 1, "  "},      // an LF after the blanks ends the object
      {"ab\n\ncd\n", 3, "aw", "ab\ncd\n", 3, "\n"},      // on an LF: it goes, the lines join
      {"ab\n\n", 3, "aw", "ab\n", 1, "\n"},
      {"ab\n", 2, "aw", "ab", 1, "\n"},                  // the final LF: the text ends without one
      {"\n", 0, "aw", "\n", 0, "\n"},
      {"abc", 1, "aw", "\n", 0, "abc"},                  // one word, no LF: a lone LF is left
      {"ab cd", 3, "aw", "ab ", 2, "cd"},                // the text's end bounds the object
      {"ab  ", 2, "aw", "ab", 1, "  "},
      {"x \x80\x81 y\n", 2, "aw", "x y\n", 2, "\x80\x81 "},
      // A CR is a blank to the text objects, so the last word of a CR LF
      // line takes it.
      {"ab cd\r\nx\r\n", 3, "aw", "ab \nx\r\n", 2, "cd\r"},
      {"ab cd\r\nx\r\n", 0, "aw", "cd\r\nx\r\n", 0, "ab "},
  });
}

TEST(NormalDeleteObject, AroundWORD) {
  runObjectCases({
      {"ab.cd ef\n", 1, "aW", "ef\n", 0, "ab.cd "},
      {"x a.b\n", 2, "aW", "x \n", 1, "a.b"},
      {"ab  c.d e\n", 2, "aW", "abe\n", 2, "  c.d "},
      {"a\n\nb\n", 2, "aW", "a\nb\n", 2, "\n"},
      {"\xfe\xff", 1, "aW", "\n", 0, "\xfe\xff"},
  });
}

TEST(NormalDeleteObject, InsidePair) {
  runObjectCases({
      {"f(ab) x\n", 3, "i(", "f() x\n", 1, "ab"},  // the cursor on the open bracket
      {"f(ab) x\n", 3, "i)", "f() x\n", 1, "ab"},
      {"f(ab) x\n", 1, "i(", "f() x\n", 1, "ab"},  // on either bracket
      {"f(ab) x\n", 4, "i(", "f() x\n", 1, "ab"},
      {"(a(b)c)\n", 5, "i(", "()\n", 0, "a(b)c"},  // after a closed inner pair: the outer one
      {"(a(b)c)\n", 3, "i(", "(a()c)\n", 2, "b"},
      {"((a))\n", 1, "i(", "(())\n", 1, "a"},
      {"ab (cd) (ef)\n", 0, "i(", "ab () (ef)\n", 3, "cd"},  // before any pair: the next one
      {"ab\n(c)\n", 0, "i(", "ab\n()\n", 3, "c"},            // lines do not bound the searches
      {"(a\nb)\n", 3, "i(", "()\n", 0, "a\nb"},              // a pair over lines: its LFs go too
      {"f(a\r\nb)\r\n", 5, "i(", "f()\r\n", 1, "a\r\nb"},
      {"(\xff\x80)\n", 1, "i(", "()\n", 0, "\xff\x80"},
      {"(a[b)c]\n", 3, "i(", "()c]\n", 0, "a[b"},  // another pair's brackets are ordinary text
      {"x[a(b]\n", 3, "i]", "x[]\n", 1, "a(b"},
      {"{a}\n", 1, "i{", "{}\n", 0, "a"},
      {"{a}\n", 1, "i}", "{}\n", 0, "a"},
      {"<a>\n", 1, "i<", "<>\n", 0, "a"},
      {"<a>\n", 1, "i>", "<>\n", 0, "a"},
      {"[a]\n", 1, "i[", "[]\n", 0, "a"},
      // Dropped: no open encloses or follows, a bracket without partner,
      // or nothing between the brackets.
      {"(a) bc\n", 4, "i(", "", 0, std::nullopt},
      {"ab\n", 0, "i(", "", 0, std::nullopt},
      {"(ab\n", 0, "i(", "", 0, std::nullopt},
      {"(ab\n", 1, "i(", "", 0, std::nullopt},
      {"ab)\n", 2, "i(", "", 0, std::nullopt},
      {"(a)b(c\n", 3, "i(", "", 0, std::nullopt},  // the following open has no partner
      {"a()b\n", 1, "i(", "", 0, std::nullopt},
      {"a()b\n", 2, "i)", "", 0, std::nullopt},
      {"(a)\n", 1, "i[", "", 0, std::nullopt},
  });
}

TEST(NormalDeleteObject, AroundPair) {
  runObjectCases({
      {"a(b)c\n", 2, "a(", "ac\n", 1, "(b)"},
      {"a(b)c\n", 3, "a)", "ac\n", 1, "(b)"},
      {"a()b\n", 1, "a(", "ab\n", 1, "()"},      // an empty pair: its two brackets
      {"((a))\n", 1, "a(", "()\n", 1, "(a)"},
      {"(a(b)c)\n", 5, "a(", "\n", 0, "(a(b)c)"},
      {"ab (cd)\nx\n", 4, "a(", "ab \nx\n", 2, "(cd)"},  // the pair ended the line: back off the LF
      {"ab (cd) (ef)\n", 0, "a[", "", 0, std::nullopt},
      {"ab [cd] (ef)\n", 0, "a[", "ab  (ef)\n", 3, "[cd]"},
      {"x\n<a\n>y\n", 0, "a>", "x\ny\n", 2, "<a\n>"},
      {"{a\r\nb}\r\n", 4, "a{", "\r\n", 0, "{a\r\nb}"},  // the CR LF after the pair stays
      // The pair at the text's end or the whole text: the usual end of a
      // deletion keeps the cursor on a character and never leaves the text
      // empty.
      {"x(ab)", 2, "a(", "x", 0, "(ab)"},
      {"xy(ab)", 5, "a(", "xy", 1, "(ab)"},
      {"(ab)", 1, "a(", "\n", 0, "(ab)"},
      {"(ab)\n", 0, "a(", "\n", 0, "(ab)"},
      {"\n(ab)", 2, "a(", "\n", 0, "(ab)"},
      // Dropped: no open found, or a bracket without partner.
      {"(a) bc\n", 4, "a(", "", 0, std::nullopt},
      {"(ab\n", 0, "a(", "", 0, std::nullopt},
      {"(ab\n", 2, "a)", "", 0, std::nullopt},
      {"ab)\n", 2, "a(", "", 0, std::nullopt},
  });
}

}  // namespace
}  // namespace quirn
