#include "shell/glfw-loop.h"

#include <cstdio>
#include <cstdlib>

#include "shell/glfw-gamepad.h"
#include "shell/line-reader.h"
#include "shell/make-mailbox.h"
#include "shell/shell-io.h"
#include "shell/updater.h"

namespace quirn::GlfwLoop {

namespace {

constexpr std::int32_t windowWidth = 1920;
constexpr std::int32_t windowHeight = 1080;

void appendEscaped(std::string& out, std::uint8_t b) {
  switch (b) {
    case 7: out += "\\a"; return;
    case 8: out += "\\b"; return;
    case 9: out += "\\t"; return;
    case 10: out += "\\n"; return;
    case 11: out += "\\v"; return;
    case 12: out += "\\f"; return;
    case 13: out += "\\r"; return;
    case '"': out += "\\\""; return;
    case '\'': out += "\\'"; return;
    case '?': out += "\\?"; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  if (b < 32 || b >= 127) {
    out += '\\';
    out += static_cast<char>('0' + (b >> 6));
    out += static_cast<char>('0' + ((b >> 3) & 7));
    out += static_cast<char>('0' + (b & 7));
  } else {
    out += static_cast<char>(b);
  }
}

// Hands the previous pass's output on, in the order it was queued; only the
// last DRAW's vertices stay in the buffer.
std::int32_t consumeEvents(GlfwExport::Window window, const GlDraw::Constants& gl, std::int32_t count) {
  OutputMailbox::Sequence messages = OutputMailbox::getMessagesAndClear();
  for (const DrawMsg& message : *messages) {
    if (message.kind == DrawMsg::Kind::DRAW) {
      count = GlDraw::uploadText(gl, *message.vertices);
    } else {
      yank(window, message.text);
    }
  }
  return count;
}

// Returns once the window has been asked to close, with the library shut
// down; messages still queued are dropped.
void loop(GlfwExport::Window window, AppState state, const GlDraw::Constants& gl) {
  GlDraw::create(gl);
  std::int32_t count = 0;
  GlfwGamepad::GamepadState gamepad;
  for (;;) {
    if (GlfwExport::windowShouldClose(window) != 0) {
      GlfwExport::terminate();
      return;
    }
    count = consumeEvents(window, gl, count);
    GlExport::clearColor(0.89F, 0.89F, 0.89F, 1.0F);
    GlExport::clear();
    // The gamepad's messages skip the input mailbox and are applied before
    // the keyboard's.
    GlfwGamepad::Query pad = GlfwGamepad::query(gamepad);
    gamepad = pad.state;
    state = Updater::updateLoop(pad.messages, state);
    state = Updater::update(state);
    GlDraw::draw(gl, count);
    GlfwExport::swapBuffers(window);
    GlfwExport::waitEvents();
  }
}

int fatal(const std::string& message) {
  std::fprintf(stderr, "quirn-glfw: %s\n", message.c_str());
  return 1;
}

}  // namespace

std::string echoLine(const Bytes& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()) + 3);
  out += '|';
  for (std::int32_t i = 0; i < text.size(); ++i) appendEscaped(out, text[i]);
  out += "|\n";
  return out;
}

void yank(GlfwExport::Window window, const Bytes& text) {
  ShellIo::writeStdOut(echoLine(text));
  std::string raw(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(text.size()));
  GlfwExport::setClipboardString(window, raw.c_str());
}

void registerCallbacks(GlfwExport::Window window, const GlfwInput::KeyConstants& keys) {
  // The native callback has set the viewport already.
  GlfwExport::setFramebufferSizeHandler(
      [](std::int32_t width, std::int32_t height) { InputMailbox::append(GlfwInput::resizeMsg(width, height)); });
  GlfwExport::setFramebufferSizeCallback(window);
  GlfwExport::setCharHandler([](std::uint32_t codePoint) {
    if (auto message = GlfwInput::charMsg(codePoint)) InputMailbox::append(*message);
  });
  GlfwExport::setCharCallback(window);
  GlfwExport::setKeyHandler([keys](std::int32_t key, std::int32_t scancode, std::int32_t action, std::int32_t mods) {
    if (auto message = GlfwInput::keyMsg(keys, key, scancode, action, mods)) InputMailbox::append(*message);
  });
  GlfwExport::setKeyCallback(window);
}

int main() {
  // The native constants are copied once, before the window library is touched.
  const GlDraw::Constants gl = GlDraw::Constants::fromExport();
  const GlfwInput::KeyConstants keys = GlfwInput::KeyConstants::fromExport();
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return fatal("no display: DISPLAY is not set, so no window can be opened");
  if (GlfwExport::init() == 0) return fatal(std::string("cannot open the display \"") + display + "\"");
  // Only the major version: a profile hint would give a context in which
  // drawing without a vertex array object fails.
  GlfwExport::windowHint(GlfwExport::CONTEXT_VERSION_MAJOR, 3);
  GlfwExport::windowHint(GlfwExport::DEPRECATED, GlfwExport::GLFW_FFI_FALSE);
  GlfwExport::Window window = GlfwExport::createWindow(windowWidth, windowHeight, "quirn");
  if (window == nullptr) return fatal("cannot create a window with an OpenGL 3 context");
  GlfwExport::makeContextCurrent(window);
  if (const char* missing = GlfwExport::loadGlad()) {
    return fatal(std::string("OpenGL entry point not found: ") + missing);
  }
  GlExport::enableDepthTest();
  AppState state = AppType::init(LineReader::load("temp.txt"));
  registerCallbacks(window, keys);
  loop(window, std::move(state), gl);
  return 0;
}

}  // namespace quirn::GlfwLoop
