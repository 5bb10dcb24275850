// The window kit's tables without a display: key codes by XKB key name, the
// modifier byte from X's masks, the clipboard's copy and its answers. The
// kit in a real X server is rgfw-kit-x-test.sh.
#include <gtest/gtest.h>

#include "ffi/rgfw-kit-tables.h"
// After GoogleTest: X's None macro would clash with its names.
#include <X11/X.h>

#include <set>
#include <string>
#include <vector>

#include "ffi/rgfw-kit.h"

namespace quirn {
namespace {

using Bytes8 = std::vector<std::uint8_t>;

// Builds each key name from its row and position and expects the character printed there, then
// checks that no two of these keys share a code.
TEST(RgfwKit, PrintableKeysHaveTheirUnshiftedUsCharacter) {
  // Each row of the main block from its first key, as XKB numbers them.
  struct Row {
    const char* prefix;
    // The row's characters from left to right; the index gives the key's number in its XKB name.
    std::string keys;
  };
  const Row rows[] = {{"AE", "1234567890-="}, {"AD", "qwertyuiop[]"}, {"AC", "asdfghjkl;'"}, {"AB", "zxcvbnm,./"}};
  std::set<std::uint8_t> seen;
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      // Numbers start at 1 and have two digits: in row AE, i = 0 gives "AE01" for '1' and i = 9
      // gives "AE10" for '0'.
      const std::string name = row.prefix + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
      EXPECT_EQ(RgfwKit::keyCode(name), static_cast<std::uint8_t>(row.keys[i])) << name;
      seen.insert(RgfwKit::keyCode(name));
    }
  }
  EXPECT_EQ(RgfwKit::keyCode("TLDE"), '`');
  EXPECT_EQ(RgfwKit::keyCode("BKSL"), '\\');
  // 45 keys went in, so a smaller set would mean that two of them share a code. TLDE and BKSL are
  // checked above but not counted.
  EXPECT_EQ(seen.size(), 12U + 12U + 11U + 10U);
}

TEST(RgfwKit, EditingKeysAndKeysWithoutAPrintableCode) {
  struct Case {
    const char* name;
    std::uint8_t code;
  };
  // Code 0 stands for no code. Names one past a row's end (AE13, AB11), in lower case, or a digit
  // short or long (AD0, AD011) must give it, so the lookup has to match the whole name exactly.
  const Case cases[] = {{"SPCE", 32}, {"TAB", 9},  {"RTRN", 10}, {"BKSP", 8}, {"ESC", 27}, {"DELE", 127}, {"LSGT", 0},
                        {"AE13", 0},  {"AB11", 0}, {"", 0},      {"ad01", 0}, {"AD0", 0},  {"AD011", 0},  {"I120", 0}};
  for (const Case& c : cases) EXPECT_EQ(RgfwKit::keyCode(c.name), c.code) << c.name;

  // Function, navigation, keypad, modifier and lock keys: 128 and above,
  // each its own code (the menu key has two names).
  const char* others[] = {"FK01", "FK02", "FK03", "FK04", "FK05", "FK06", "FK07", "FK08", "FK09", "FK10", "FK11",
                          "FK12", "UP",   "DOWN", "LEFT", "RGHT", "INS",  "HOME", "END",  "PGUP", "PGDN", "LFSH",
                          "RTSH", "LCTL", "RCTL", "LALT", "RALT", "LWIN", "RWIN", "CAPS", "NMLK", "SCLK", "PRSC",
                          "PAUS", "MENU", "KP0",  "KP1",  "KP2",  "KP3",  "KP4",  "KP5",  "KP6",  "KP7",  "KP8",
                          "KP9",  "KPDL", "KPEN", "KPAD", "KPSU", "KPMU", "KPDV", "KPEQ"};
  std::set<std::uint8_t> codes;
  for (const char* name : others) {
    EXPECT_GE(RgfwKit::keyCode(name), 128) << name;
    codes.insert(RgfwKit::keyCode(name));
  }
  // Equal sizes prove the codes distinct. COMP is left out of the list because it shares MENU's
  // code and would make the set one smaller.
  EXPECT_EQ(codes.size(), std::size(others));
  EXPECT_EQ(RgfwKit::keyCode("COMP"), RgfwKit::keyCode("MENU"));
  EXPECT_EQ(RgfwKit::keyCode("KPEN"), RgfwKit::keyKpEnter);
  EXPECT_EQ(RgfwKit::keyCode("FK12"), RgfwKit::keyF12);
}

// The byte is made from two masks: Shift, Control, Alt and Super are read from held, the three
// locks from locked.
TEST(RgfwKit, ModifierByteTakesHeldKeysAndLocksApart) {
  struct Case {
    unsigned held, locked;
    std::uint8_t byte;
  };
  // Holding Caps Lock without locking it gives 0, as does a Shift bit found only among the locks.
  // Mod5 has no bit in either mask. With every mask bit set, the four held keys and three locks
  // fill seven bits, 0x7F.
  const Case cases[] = {
      {0, 0, 0},
      {ShiftMask, 0, RGFW_modShift},
      {ControlMask, 0, RGFW_modControl},
      {Mod1Mask, 0, RGFW_modAlt},
      {Mod4Mask, 0, RGFW_modSuper},
      {0, LockMask, RGFW_modCapsLock},
      {0, Mod2Mask, RGFW_modNumLock},
      {0, Mod3Mask, RGFW_modScrollLock},
      // A lock counts only when locked, a held key only when held.
      {LockMask | Mod2Mask | Mod3Mask, 0, 0},
      {0, ShiftMask | ControlMask | Mod1Mask | Mod4Mask, 0},
      {Mod5Mask, Mod5Mask, 0},
      {ShiftMask | LockMask, LockMask, RGFW_modShift | RGFW_modCapsLock},
      {0xFFFFU, 0xFFFFU, 0x7F},
  };
  for (const Case& c : cases) EXPECT_EQ(RgfwKit::modifierByte(c.held, c.locked), c.byte) << c.held << " " << c.locked;
}

// The length counts the ending zero: "abc" with 4 is copied whole, with 2 it keeps only 'a' before
// the zero, and with 6 it is padded with zeros. Length 0 gives an empty copy without even the
// zero.
TEST(RgfwKit, ClipboardCopyIsLengthBytesEndingInZero) {
  struct Case {
    std::string text;
    std::uint32_t length;
    Bytes8 copy;
  };
  const Case cases[] = {
      {"", 1, {0}},
      {"abc", 4, {'a', 'b', 'c', 0}},
      {"abc", 2, {'a', 0}},
      {"abc", 1, {0}},
      {"abc", 6, {'a', 'b', 'c', 0, 0, 0}},
      {std::string("ab\0cd", 5), 6, {'a', 'b', 0, 0, 0, 0}},
      {"\xff\x80", 3, {0xFF, 0x80, 0}},
      {"abc", 0, {}},
  };
  // c_str() passes no size, so a zero byte inside the text ends it: "ab\0cd" with 6 gives 'a', 'b'
  // and four zeros.
  for (const Case& c : cases) EXPECT_EQ(RgfwKit::clipboardCopy(c.text.c_str(), c.length), c.copy) << c.text;
  // A null text acts as an empty one, giving zeros for the full length.
  EXPECT_EQ(RgfwKit::clipboardCopy(nullptr, 3), (Bytes8{0, 0, 0}));
}

TEST(RgfwKit, SelectionAnswersByTarget) {
  // An empty optional means nothing has been put on the clipboard yet, which differs from a copy
  // of no bytes.
  const std::optional<Bytes8> copy = Bytes8{'h', 'i', 0};
  const RgfwKit::SelectionAnswer targets = RgfwKit::selectionAnswer("TARGETS", copy);
  EXPECT_FALSE(targets.refused);
  EXPECT_EQ(targets.type, "ATOM");
  EXPECT_EQ(targets.format, 32);
  // The order counts, as the vectors are compared whole. SAVE_TARGETS is answered below but is not
  // in this list.
  EXPECT_EQ(targets.atoms, (std::vector<std::string>{"TARGETS", "MULTIPLE", "UTF8_STRING", "STRING"}));

  for (const char* text : {"UTF8_STRING", "STRING"}) {
    const RgfwKit::SelectionAnswer answer = RgfwKit::selectionAnswer(text, copy);
    EXPECT_FALSE(answer.refused) << text;
    // A text answer takes the requested target as its type, so both names yield the same bytes
    // under different types.
    EXPECT_EQ(answer.type, text);
    EXPECT_EQ(answer.format, 8);
    EXPECT_EQ(Bytes8(answer.bytes.begin(), answer.bytes.end()), *copy) << "the whole copy, its zero byte included";
    EXPECT_TRUE(RgfwKit::selectionAnswer(text, std::nullopt).refused) << "no copy yet";
  }

  // An accepted request with nothing to deliver: not refused, type NULL, no atoms and no bytes.
  const RgfwKit::SelectionAnswer save = RgfwKit::selectionAnswer("SAVE_TARGETS", copy);
  EXPECT_FALSE(save.refused);
  EXPECT_EQ(save.type, "NULL");
  EXPECT_TRUE(save.atoms.empty() && save.bytes.empty());

  // MULTIPLE is offered in TARGETS yet refused here, since this function answers single targets;
  // multipleAnswers takes the list.
  for (const char* other : {"TEXT", "text/plain", "", "MULTIPLE", "ATOM_PAIR"}) {
    EXPECT_TRUE(RgfwKit::selectionAnswer(other, copy).refused) << other;
  }

  // A MULTIPLE request's targets answered one by one; one inside is refused.
  const std::vector<std::string> asked = {"STRING", "TEXT", "TARGETS", "MULTIPLE", "UTF8_STRING"};
  const std::vector<RgfwKit::SelectionAnswer> answers = RgfwKit::multipleAnswers(asked, copy);
  // Stops the test on a size mismatch, before the loop indexes answers by asked's positions.
  ASSERT_EQ(answers.size(), asked.size());
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const RgfwKit::SelectionAnswer alone = RgfwKit::selectionAnswer(asked[i], copy);
    EXPECT_EQ(answers[i].refused, alone.refused) << asked[i];
    EXPECT_EQ(answers[i].type, alone.type) << asked[i];
    EXPECT_EQ(answers[i].atoms, alone.atoms) << asked[i];
    // Equal addresses, not just equal contents: text answers point at shared bytes rather than
    // owning their own, so what they point into must outlive them.
    EXPECT_EQ(answers[i].bytes.data(), alone.bytes.data()) << asked[i];
  }
  EXPECT_TRUE(answers[1].refused);
  EXPECT_TRUE(answers[3].refused);
}

}  // namespace
}  // namespace quirn
