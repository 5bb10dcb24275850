// quirn-rgfw's keyboard: the fixed table by which the glue turns the kit's
// key codes and modifier byte into entry-point calls, and the entry points,
// which append one input message each to the input mailbox.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ffi/rgfw-export.h"
#include "ffi/rgfw-import.h"
#include "ffi/rgfw-kit.h"
#include "shell/make-mailbox.h"
#include "shell/rgfw-loop.h"

namespace quirn {
namespace {

using RgfwExport::KeyAction;
using RgfwExport::translateKey;
using Entry = KeyAction::Entry;

// The keys of the table that carry characters, by position on a US keyboard:
// each key's code is its plain character; the shifted one stands at the same
// place in the second string.
constexpr std::string_view plainKeys = "',-./0123456789;=[\\]`abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view shiftedKeys = "\"<_>?)!@#$%^&*(:+{|}~ABCDEFGHIJKLMNOPQRSTUVWXYZ";
static_assert(plainKeys.size() == shiftedKeys.size());

constexpr std::uint8_t shift = RGFW_modShift;

KeyAction chr(char c) { return {Entry::CHAR, static_cast<std::uint8_t>(c)}; }

// What a press of `code` gives, plain or with Shift alone.
std::optional<KeyAction> expected(int code, bool shifted) {
  switch (code) {
    case 8: return KeyAction{Entry::BACKSPACE, 0};
    case 10: return KeyAction{Entry::ENTER, 0};
    case 27: return KeyAction{Entry::ESCAPE, 0};
    case 9:
    case 32: return chr(static_cast<char>(code));
    default: break;
  }
  const std::size_t at = plainKeys.find(static_cast<char>(code));
  if (code > 127 || at == std::string_view::npos) return std::nullopt;
  return chr(shifted ? shiftedKeys[at] : plainKeys[at]);
}

std::optional<KeyAction> press(int code, std::uint8_t modifiers) {
  return translateKey(static_cast<std::uint8_t>(code), modifiers, 0, 1);
}

TEST(RgfwKeys, EveryCodePlainAndWithShiftAlone) {
  // Codes below 8, above 122 and without a row give nothing.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(press(code, 0), expected(code, false));
    EXPECT_EQ(press(code, shift), expected(code, true));
  }
}

TEST(RgfwKeys, AnyOtherModifierByteGivesThePlainCharacter) {
  // Locks with or without Shift, Control, Alt, Super, Shift with Control,
  // and everything at once.
  const std::uint8_t others[] = {
      RGFW_modCapsLock,
      RGFW_modNumLock,
      RGFW_modScrollLock,
      RGFW_modCapsLock | shift,
      RGFW_modNumLock | shift,
      RGFW_modScrollLock | shift,
      RGFW_modControl,
      RGFW_modAlt,
      RGFW_modSuper,
      RGFW_modControl | shift,
      RGFW_modAlt | shift,
      RGFW_modSuper | shift,
      0x7F,
      0xFF,
  };
  for (std::uint8_t modifiers : others) {
    SCOPED_TRACE(static_cast<int>(modifiers));
    for (int code : {8, 9, 10, 27, 32}) EXPECT_EQ(press(code, modifiers), expected(code, false)) << code;
    for (char c : plainKeys) EXPECT_EQ(press(static_cast<unsigned char>(c), modifiers), chr(c)) << c;
  }
  EXPECT_EQ(press('d', RGFW_modControl | shift), chr('d'));
}

TEST(RgfwKeys, PressesAndRepeatsActReleasesDoNot) {
  for (int code : {int{'j'}, int{'1'}, 8, 10, 27, 9}) {
    SCOPED_TRACE(code);
    const auto key = static_cast<std::uint8_t>(code);
    EXPECT_EQ(translateKey(key, shift, 0, 1), expected(code, true));
    EXPECT_EQ(translateKey(key, shift, 1, 1), expected(code, true));
    EXPECT_EQ(translateKey(key, shift, 0, 0), std::nullopt);
  }
}

// The input mailbox's messages, taken, one line each.
std::vector<std::string> taken() {
  std::vector<std::string> out;
  const InputMailbox::Sequence messages = InputMailbox::getMessagesAndClear();
  for (const InputMsg& m : *messages) {
    switch (m.kind) {
      case InputMsg::Kind::CHAR: out.push_back("CHAR " + std::to_string(m.chr)); break;
      case InputMsg::Kind::RESIZE:
        out.push_back("RESIZE " + std::to_string(m.width) + " " + std::to_string(m.height));
        break;
      case InputMsg::Kind::ESCAPE: out.push_back("ESCAPE"); break;
      case InputMsg::Kind::ENTER: out.push_back("ENTER"); break;
      case InputMsg::Kind::BACKSPACE: out.push_back("BACKSPACE"); break;
      default: out.push_back("arrow"); break;
    }
  }
  return out;
}

using Messages = std::vector<std::string>;

TEST(RgfwEntryPoints, EachAppendsExactlyItsMessage) {
  InputMailbox::getMessagesAndClear();
  // Empty slots do nothing.
  Rgfw::setEscapeHandler({});
  Rgfw::setBackspaceHandler({});
  Rgfw::setEnterHandler({});
  Rgfw::setCharHandler({});
  Rgfw::setResizeHandler({});
  dispatchEscape();
  dispatchChar('a');
  dispatchResize(1, 2);
  EXPECT_EQ(taken(), Messages{});

  RgfwLoop::registerCallbacks();
  dispatchEscape();
  dispatchBackspace();
  dispatchEnter();
  dispatchChar(0x161);  // the low 8 bits: "a"
  dispatchChar(0);
  dispatchChar(255);
  dispatchResize(800, 600);
  dispatchResize(0, -1);
  EXPECT_EQ(taken(), (Messages{"ESCAPE", "BACKSPACE", "ENTER", "CHAR 97", "CHAR 0", "CHAR 255", "RESIZE 800 600",
                               "RESIZE 0 -1"}));
}

TEST(RgfwEntryPoints, TheKitCallbacksReachThem) {
  RgfwLoop::registerCallbacks();
  InputMailbox::getMessagesAndClear();
  // The kit's own character for the key (here "x") is never used.
  RgfwExport::keyCallback(nullptr, 'd', 'x', RGFW_modControl | shift, 0, 1);
  RgfwExport::keyCallback(nullptr, 'd', 'x', shift, 1, 1);
  RgfwExport::keyCallback(nullptr, 'd', 'x', shift, 0, 0);
  RgfwExport::keyCallback(nullptr, RGFW_escape, 0, RGFW_modAlt, 0, 1);
  RgfwExport::keyCallback(nullptr, RGFW_delete, 0, 0, 0, 1);
  RgfwExport::keyCallback(nullptr, RGFW_return, 0, RGFW_modControl, 0, 1);
  RgfwExport::keyCallback(nullptr, RGFW_backSpace, 0, 0, 1, 1);
  // Without a current context the viewport call does nothing.
  RgfwExport::resizeCallback(nullptr, 1001, 701);
  EXPECT_EQ(taken(), (Messages{"CHAR 100", "CHAR 68", "ESCAPE", "ENTER", "BACKSPACE", "RESIZE 1001 701"}));
}

}  // namespace
}  // namespace quirn
