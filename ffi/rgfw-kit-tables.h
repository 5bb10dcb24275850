// The window kit's decisions that need no display: the code of each key
// position, the modifier byte, and the clipboard's copy and its answers to
// other programs. The kit (ffi/rgfw-kit.cpp) applies them to X's events.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quirn::RgfwKit {

// The codes of the keys outside the main block's printable keys and the
// editing keys of ffi/rgfw-kit.h.
enum : std::uint8_t {
  keyF1 = 128,  // F1 to F12 are 128 to 139
  keyF12 = 139,
  keyUp = 140,
  keyDown,
  keyLeft,
  keyRight,
  keyInsert,
  keyHome,
  keyEnd,
  keyPageUp,
  keyPageDown,
  keyShiftL,
  keyShiftR,
  keyControlL,
  keyControlR,
  keyAltL,
  keyAltR,
  keySuperL,
  keySuperR,
  keyCapsLock,
  keyNumLock,
  keyScrollLock,
  keyPrintScreen,
  keyPause,
  keyMenu,
  keyKp0,  // the keypad's digits are 163 to 172
  keyKp9 = keyKp0 + 9,
  keyKpPeriod,
  keyKpEnter,
  keyKpPlus,
  keyKpMinus,
  keyKpMultiply,
  keyKpSlash,
  keyKpEqual,
};

// The code of the key that XKB names `name` ("AD01", "SPCE", "FK01", ...):
// the code of the key in that place on a US PC keyboard. 0 for a name the
// kit gives no code, the ISO key beside the left Shift ("LSGT") included.
std::uint8_t keyCode(std::string_view name);

// The modifier byte of a key event from X modifier masks: the Shift,
// Control, Mod1 (Alt) and Mod4 (Super) bits of `held`, the Lock (Caps),
// Mod2 (Num) and Mod3 (Scroll) bits of `locked`.
std::uint8_t modifierByte(unsigned held, unsigned locked);

// The clipboard's copy of a write: `length` bytes, the text's first
// length - 1 bytes up to a zero byte, zero-filled, then a zero byte. A null
// text is the empty text; a length of 0 gives an empty copy.
std::vector<std::uint8_t> clipboardCopy(const char* text, std::uint32_t length);

// How a selection request for one target is answered: refused (the
// requestor is told "no property"), or a property of type `type` holding
// `atoms` (format 32) or `bytes` (format 8). `bytes` views the copy.
struct SelectionAnswer {
  bool refused = true;
  std::string type;
  int format = 0;
  std::vector<std::string> atoms;
  std::span<const std::uint8_t> bytes;
};

// The answer for `target` (an atom's name) over the copy; the text targets
// are refused while there is no copy. A MULTIPLE request is a list of
// targets (multipleAnswers); MULTIPLE asked alone here is refused.
SelectionAnswer selectionAnswer(std::string_view target, const std::optional<std::vector<std::uint8_t>>& copy);

// The answers for the targets of a MULTIPLE request's pairs, in order.
std::vector<SelectionAnswer> multipleAnswers(std::span<const std::string> targets,
                                             const std::optional<std::vector<std::uint8_t>>& copy);

}  // namespace quirn::RgfwKit
