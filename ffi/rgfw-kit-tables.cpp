/*
 * Holds the lookup tables and rules by which the window kit names keys, packs modifiers and serves
 * the clipboard, all without touching the display. Key names become codes through one table, which
 * the kit reads while filling its own table by keycode. On the clipboard side, clipboardCopy makes
 * the bytes that the kit keeps, and selectionAnswer describes a reply over them, which the kit
 * then writes as a property. No state is kept here between calls.
 */
#include "ffi/rgfw-kit-tables.h"

#include <algorithm>
#include <array>

#include "ffi/rgfw-kit.h"

namespace quirn::RgfwKit {

// The enumerators after keyUp take their values by counting on from 140, so one added or removed
// before the keypad would shift the later codes; this stops the build instead.
static_assert(keyKp0 == 163 && keyKpEqual == 179, "the keypad codes follow the lock and system keys");

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t code;
};

// The US PC keyboard by XKB key name, row by row. Names missing here have
// code 0.
// clang-format off
constexpr NamedKey namedKeys[] = {
    {"TLDE", '`'}, {"AE01", '1'}, {"AE02", '2'}, {"AE03", '3'}, {"AE04", '4'}, {"AE05", '5'}, {"AE06", '6'},
    {"AE07", '7'}, {"AE08", '8'}, {"AE09", '9'}, {"AE10", '0'}, {"AE11", '-'}, {"AE12", '='},
    {"AD01", 'q'}, {"AD02", 'w'}, {"AD03", 'e'}, {"AD04", 'r'}, {"AD05", 't'}, {"AD06", 'y'}, {"AD07", 'u'},
    {"AD08", 'i'}, {"AD09", 'o'}, {"AD10", 'p'}, {"AD11", '['}, {"AD12", ']'}, {"BKSL", '\\'},
    {"AC01", 'a'}, {"AC02", 's'}, {"AC03", 'd'}, {"AC04", 'f'}, {"AC05", 'g'}, {"AC06", 'h'}, {"AC07", 'j'},
    {"AC08", 'k'}, {"AC09", 'l'}, {"AC10", ';'}, {"AC11", '\''},
    {"AB01", 'z'}, {"AB02", 'x'}, {"AB03", 'c'}, {"AB04", 'v'}, {"AB05", 'b'}, {"AB06", 'n'}, {"AB07", 'm'},
    {"AB08", ','}, {"AB09", '.'}, {"AB10", '/'},

    {"SPCE", RGFW_space}, {"TAB", RGFW_tab}, {"RTRN", RGFW_return}, {"BKSP", RGFW_backSpace},
    {"ESC", RGFW_escape}, {"DELE", RGFW_delete},

    {"FK01", keyF1}, {"FK02", keyF1 + 1}, {"FK03", keyF1 + 2}, {"FK04", keyF1 + 3}, {"FK05", keyF1 + 4},
    {"FK06", keyF1 + 5}, {"FK07", keyF1 + 6}, {"FK08", keyF1 + 7}, {"FK09", keyF1 + 8}, {"FK10", keyF1 + 9},
    {"FK11", keyF1 + 10}, {"FK12", keyF12},
    {"UP", keyUp}, {"DOWN", keyDown}, {"LEFT", keyLeft}, {"RGHT", keyRight}, {"INS", keyInsert},
    {"HOME", keyHome}, {"END", keyEnd}, {"PGUP", keyPageUp}, {"PGDN", keyPageDown},
    {"LFSH", keyShiftL}, {"RTSH", keyShiftR}, {"LCTL", keyControlL}, {"RCTL", keyControlR},
    {"LALT", keyAltL}, {"RALT", keyAltR}, {"LWIN", keySuperL}, {"RWIN", keySuperR},
    {"CAPS", keyCapsLock}, {"NMLK", keyNumLock}, {"SCLK", keyScrollLock},
    {"PRSC", keyPrintScreen}, {"PAUS", keyPause}, {"MENU", keyMenu}, {"COMP", keyMenu},
    {"KP0", keyKp0}, {"KP1", keyKp0 + 1}, {"KP2", keyKp0 + 2}, {"KP3", keyKp0 + 3}, {"KP4", keyKp0 + 4},
    {"KP5", keyKp0 + 5}, {"KP6", keyKp0 + 6}, {"KP7", keyKp0 + 7}, {"KP8", keyKp0 + 8}, {"KP9", keyKp9},
    {"KPDL", keyKpPeriod}, {"KPEN", keyKpEnter}, {"KPAD", keyKpPlus}, {"KPSU", keyKpMinus},
    {"KPMU", keyKpMultiply}, {"KPDV", keyKpSlash}, {"KPEQ", keyKpEqual},
};
// clang-format on

// ICCCM's names of the targets the kit serves.
constexpr std::string_view kTargets = "TARGETS", kMultiple = "MULTIPLE", kUtf8 = "UTF8_STRING", kString = "STRING",
                           kSaveTargets = "SAVE_TARGETS";

}  // namespace

// Compares whole names, so a short one such as "TAB" must arrive without the zero bytes that pad
// it to XKB's four characters; initKeyboard trims them.
std::uint8_t keyCode(std::string_view name) {
  const auto* it =
      std::find_if(std::begin(namedKeys), std::end(namedKeys), [name](const NamedKey& k) { return k.name == name; });
  return it == std::end(namedKeys) ? std::uint8_t{RGFW_keyNULL} : it->code;
}

// Each bit is taken from one mask only. With Shift and Mod2 in `held` and Mod2 in `locked`, the
// result is Shift plus Num Lock; were Mod2 only in `held`, it would be Shift alone.
std::uint8_t modifierByte(unsigned held, unsigned locked) {
  // X's core modifier masks, in bit order: Shift, Lock, Control, Mod1 to Mod5.
  constexpr unsigned shift = 1U << 0, lock = 1U << 1, control = 1U << 2, mod1 = 1U << 3, mod2 = 1U << 4, mod3 = 1U << 5,
                     mod4 = 1U << 6;
  std::uint8_t byte = 0;
  if ((locked & lock) != 0) byte |= RGFW_modCapsLock;
  if ((locked & mod2) != 0) byte |= RGFW_modNumLock;
  if ((held & control) != 0) byte |= RGFW_modControl;
  if ((held & mod1) != 0) byte |= RGFW_modAlt;
  if ((held & shift) != 0) byte |= RGFW_modShift;
  if ((held & mod4) != 0) byte |= RGFW_modSuper;
  if ((locked & mod3) != 0) byte |= RGFW_modScrollLock;
  return byte;
}

std::vector<std::uint8_t> clipboardCopy(const char* text, std::uint32_t length) {
  std::vector<std::uint8_t> copy(length, 0);
  if (text == nullptr) return copy;
  // Testing i + 1 < length, not i < length - 1, keeps a length of 0 from wrapping round. "abcd"
  // with length 3 gives 'a', 'b', 0; "ab" with length 5 gives 'a', 'b' and three zeros.
  for (std::uint32_t i = 0; i + 1 < length && text[i] != '\0'; ++i) copy[i] = static_cast<std::uint8_t>(text[i]);
  return copy;
}

SelectionAnswer selectionAnswer(std::string_view target, const std::optional<std::vector<std::uint8_t>>& copy) {
  // Starts out refused, so a target that matches no branch below stays refused.
  SelectionAnswer answer;
  if (target == kTargets) {
    // Atoms are given as names, since turning them into numbers needs the display; writeAnswer
    // does that.
    answer = {false,
              "ATOM",
              32,
              {std::string(kTargets), std::string(kMultiple), std::string(kUtf8), std::string(kString)},
              {}};
  } else if ((target == kUtf8 || target == kString) && copy) {
    // The span points into the caller's vector, so the answer must be used before that copy is
    // replaced or destroyed.
    answer = {false, std::string(target), 8, {}, std::span<const std::uint8_t>(*copy)};
  } else if (target == kSaveTargets) {
    // Nothing to save: the clipboard manager gets an empty list.
    answer = {false, "NULL", 32, {}, {}};
  }
  return answer;
}

std::vector<SelectionAnswer> multipleAnswers(std::span<const std::string> targets,
                                             const std::optional<std::vector<std::uint8_t>>& copy) {
  std::vector<SelectionAnswer> answers;
  answers.reserve(targets.size());
  // A refused target keeps its place, because answerMultiple matches answer i with the property at
  // pairs[2 * i + 1]; leaving one out would put later answers in the wrong properties.
  for (const std::string& target : targets) answers.push_back(selectionAnswer(target, copy));
  return answers;
}

}  // namespace quirn::RgfwKit
