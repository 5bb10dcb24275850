// The key, character and resize events as the loop's handlers turn them into
// messages, with the native constants the glue exports; the gamepad reader
// only as it is before any read, since no gamepad can be attached here.
#include "ffi/glfw-input.h"

#include <gtest/gtest.h>

#include <vector>

#include "ffi/glfw-export.h"

namespace quirn {
namespace {

using Kind = InputMsg::Kind;
namespace ex = GlfwExport;

// GLFW's own codes of keys the editor ignores.
constexpr std::int32_t kKeyA = 65, kKeyTab = 258, kKeyDelete = 261, kKeyF1 = 290, kKeyKpEnter = 335;
constexpr std::int32_t kShift = 1, kCtrl = 2, kAlt = 4;

std::optional<Kind> keyKind(std::int32_t key, std::int32_t action, std::int32_t mods = 0) {
  const auto msg = GlfwInput::keyMsg(GlfwInput::KeyConstants::fromExport(), key, 38, action, mods);
  if (!msg) return std::nullopt;
  return msg->kind;
}

TEST(GlfwInput, ExportedConstantsHaveTheWindowLibraryValues) {
  EXPECT_EQ(GlExport::VERTEX_SHADER, 0x8B31);
  EXPECT_EQ(GlExport::FRAGMENT_SHADER, 0x8B30);
  EXPECT_EQ(GlExport::TRIANGLES, 4);
  EXPECT_EQ(GlExport::STATIC_DRAW, 0x88E4);
  EXPECT_EQ(GlExport::DYNAMIC_DRAW, 0x88E8);
  EXPECT_EQ(ex::CONTEXT_VERSION_MAJOR, 0x22002);
  EXPECT_EQ(ex::DEPRECATED, 0x20005);
  EXPECT_EQ(ex::GLFW_FFI_FALSE, 0);
  EXPECT_EQ((std::vector{ex::RELEASE, ex::PRESS, ex::REPEAT}), (std::vector{0, 1, 2}));
  EXPECT_EQ((std::vector{ex::KEY_ESC, ex::KEY_ENTER, ex::KEY_BACKSPACE, ex::KEY_ARROW_RIGHT, ex::KEY_ARROW_LEFT,
                         ex::KEY_ARROW_DOWN, ex::KEY_ARROW_UP}),
            (std::vector{256, 257, 259, 262, 263, 264, 265}));
}

TEST(GlfwInput, KeyTableByAction) {
  struct Case {
    std::int32_t key;
    std::optional<Kind> press, repeat;
  };
  const Case cases[] = {
      {ex::KEY_ESC, Kind::ESCAPE, std::nullopt},
      {ex::KEY_ENTER, Kind::ENTER, std::nullopt},
      {ex::KEY_BACKSPACE, Kind::BACKSPACE, Kind::BACKSPACE},
      {ex::KEY_ARROW_LEFT, Kind::ARROW_LEFT, Kind::ARROW_LEFT},
      {ex::KEY_ARROW_RIGHT, Kind::ARROW_RIGHT, Kind::ARROW_RIGHT},
      {ex::KEY_ARROW_UP, Kind::ARROW_UP, Kind::ARROW_UP},
      {ex::KEY_ARROW_DOWN, Kind::ARROW_DOWN, Kind::ARROW_DOWN},
      // Printable keys come through the character event; the rest are ignored.
      {kKeyA, std::nullopt, std::nullopt},
      {kKeyTab, std::nullopt, std::nullopt},
      {kKeyDelete, std::nullopt, std::nullopt},
      {kKeyF1, std::nullopt, std::nullopt},
      {kKeyKpEnter, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(keyKind(c.key, ex::PRESS), c.press);
    EXPECT_EQ(keyKind(c.key, ex::REPEAT), c.repeat);
    EXPECT_EQ(keyKind(c.key, ex::RELEASE), std::nullopt);
  }
}

TEST(GlfwInput, AnyModifierSilencesTheKey) {
  for (std::int32_t mods : {kShift, kCtrl, kAlt, kShift | kCtrl}) {
    EXPECT_EQ(keyKind(ex::KEY_ARROW_LEFT, ex::PRESS, mods), std::nullopt);
    EXPECT_EQ(keyKind(ex::KEY_BACKSPACE, ex::REPEAT, mods), std::nullopt);
    EXPECT_EQ(keyKind(ex::KEY_ENTER, ex::PRESS, mods), std::nullopt);
    EXPECT_EQ(keyKind(ex::KEY_ESC, ex::PRESS, mods), std::nullopt);
  }
}

TEST(GlfwInput, KeysFollowTheCopiedConstants) {
  // The handler compares with its copies, not with GLFW's values.
  GlfwInput::KeyConstants k = GlfwInput::KeyConstants::fromExport();
  k.keyEsc = 1000;
  k.press = 7;
  EXPECT_EQ(GlfwInput::keyMsg(k, ex::KEY_ESC, 0, 7, 0), std::nullopt);
  ASSERT_TRUE(GlfwInput::keyMsg(k, 1000, 0, 7, 0));
  EXPECT_EQ(GlfwInput::keyMsg(k, 1000, 0, 7, 0)->kind, Kind::ESCAPE);
}

TEST(GlfwInput, CharactersUpTo255AreBytesAndTheRestDropped) {
  for (std::uint32_t cp : {32u, 97u, 126u, 160u, 233u, 255u}) {
    const auto msg = GlfwInput::charMsg(cp);
    ASSERT_TRUE(msg) << cp;
    EXPECT_EQ(msg->kind, Kind::CHAR);
    EXPECT_EQ(msg->chr, cp);
  }
  for (std::uint32_t cp : {256u, 0x20ACu, 0x1F600u, 0xFFFFFFFFu}) EXPECT_FALSE(GlfwInput::charMsg(cp)) << cp;
}

TEST(GlfwInput, ResizeKeepsTheSizeAsReceived) {
  for (auto [w, h] : {std::pair{800, 600}, {0, 0}, {1, 0}}) {
    const InputMsg msg = GlfwInput::resizeMsg(w, h);
    EXPECT_EQ(msg.kind, Kind::RESIZE);
    EXPECT_EQ(msg.width, w);
    EXPECT_EQ(msg.height, h);
  }
}

TEST(GlfwExport, EntryPointsRunTheHandlerInTheirSlot) {
  // The slots start empty and are emptied again at the end, so that no
  // handler outlives the vector it writes to.
  auto clearSlots = [] {
    ex::setFramebufferSizeHandler({});
    ex::setCharHandler({});
    ex::setKeyHandler({});
  };
  clearSlots();
  std::vector<std::int32_t> seen;
  ex::dispatchCharCallback(97);  // an empty slot does nothing
  ex::setFramebufferSizeHandler([&](std::int32_t w, std::int32_t h) { seen.insert(seen.end(), {0, w, h}); });
  ex::setCharHandler([&](std::uint32_t cp) { seen.insert(seen.end(), {1, static_cast<std::int32_t>(cp)}); });
  ex::setKeyHandler([&](std::int32_t key, std::int32_t scancode, std::int32_t action, std::int32_t mods) {
    seen.insert(seen.end(), {2, key, scancode, action, mods});
  });
  ex::dispatchKeyCallback(256, 9, 1, 0);
  ex::dispatchCharCallback(233);
  ex::dispatchFramebufferSizeCallback(800, 600);
  clearSlots();
  EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 256, 9, 1, 0, 1, 233, 0, 800, 600}));
}

TEST(GlfwInput, GamepadSnapshotBeforeAnyReadIsEmpty) {
  // The window library is not initialised here, so no joystick is a gamepad.
  for (std::int32_t j = 0; j < 16; ++j) EXPECT_EQ(GlfwInput::getGamepadState(j), 0);
  for (auto getter : {GlfwInput::isCrossButtonPressed, GlfwInput::isCircleButtonPressed,
                      GlfwInput::isSquareButtonPressed, GlfwInput::isTriangleButtonPressed,
                      GlfwInput::isL1ButtonPressed, GlfwInput::isR1ButtonPressed, GlfwInput::isDpadUpPressed,
                      GlfwInput::isDpadRightPressed, GlfwInput::isDpadDownPressed, GlfwInput::isDpadLeftPressed}) {
    EXPECT_EQ(getter(), 0);
  }
  for (auto getter : {GlfwInput::getLeftJoystickXAxisState, GlfwInput::getLeftJoystickYAxisState,
                      GlfwInput::getL2State, GlfwInput::getR2State}) {
    EXPECT_EQ(getter(), 99.0F);
  }
}

}  // namespace
}  // namespace quirn
