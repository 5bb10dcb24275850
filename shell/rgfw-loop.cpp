#include "shell/rgfw-loop.h"

#include <cstdio>

#include "lib/base/checked.h"
#include "shell/line-reader.h"
#include "shell/make-mailbox.h"
#include "shell/updater.h"

namespace quirn::RgfwLoop {

namespace {

constexpr std::int32_t windowWidth = 1920;
constexpr std::int32_t windowHeight = 1080;

}  // namespace

void charCallback(std::uint8_t chr) { InputMailbox::append(InputMsg::CHAR(chr)); }
void resizeCallback(std::int32_t width, std::int32_t height) { InputMailbox::append(InputMsg::RESIZE(width, height)); }

void registerCallbacks() {
  Rgfw::setEscapeHandler([] { InputMailbox::append(InputMsg::ESCAPE()); });
  Rgfw::setBackspaceHandler([] { InputMailbox::append(InputMsg::BACKSPACE()); });
  Rgfw::setEnterHandler([] { InputMailbox::append(InputMsg::ENTER()); });
  Rgfw::setCharHandler(charCallback);
  Rgfw::setKeyCallback();
  // The glue's callback has set the viewport by the time this runs.
  Rgfw::setResizeHandler(resizeCallback);
  Rgfw::setResizeCallback();
}

void yank(const Bytes& text) {
  // The length counts the zero byte the kit adds; an empty text's data may
  // be null, and the kit reads none of it then.
  const auto length = static_cast<std::uint32_t>(checked::inc(text.size()));
  const char* bytes = text.size() == 0 ? "" : reinterpret_cast<const char*>(text.data());
  Rgfw::writeClipboard(bytes, length);
}

std::int32_t consumeEvent(const GlDraw::Constants& gl, const DrawMsg& message, std::int32_t count) {
  if (message.kind == DrawMsg::Kind::DRAW) return GlDraw::uploadText(gl, *message.vertices);
  yank(message.text);
  return count;
}

std::int32_t consumeEventsLoop(const GlDraw::Constants& gl, const std::vector<DrawMsg>& messages,
                               std::size_t index, std::int32_t count) {
  for (; index < messages.size(); ++index) count = consumeEvent(gl, messages[index], count);
  return count;
}

std::int32_t consumeEvents(const GlDraw::Constants& gl, std::int32_t count) {
  const OutputMailbox::Sequence messages = OutputMailbox::getMessagesAndClear();
  return consumeEventsLoop(gl, *messages, 0, count);
}

int loop(Rgfw::Window window, AppState state, const GlDraw::Constants& gl) {
  std::int32_t count = 0;
  for (;;) {
    // A close request seen by the last poll ends the loop only now, after
    // that pass's input was applied and drawn.
    if (Rgfw::shouldCloseWindow(window) != 0) {
      Rgfw::closeWindow(window);
      return 0;
    }
    Rgfw::clearColor(0.89F, 0.89F, 0.89F, 1.0F);
    Rgfw::clear();
    Rgfw::pollEvents();
    state = Updater::update(state);
    count = consumeEvents(gl, count);
    GlDraw::draw(gl, count);
    Rgfw::swapBuffers(window);
  }
}

int main() {
  // The native constants are copied once, before the window is made; the
  // mailboxes and the history exist, empty, from the start.
  const GlDraw::Constants gl = GlDraw::Constants::fromExport();
  Rgfw::Window window = Rgfw::createWindow("quirn", 0, 0, windowWidth, windowHeight);
  if (window == nullptr) {
    std::fprintf(stderr, "quirn-rgfw: cannot open a window with an OpenGL context on the display\n");
    return 1;
  }
  Rgfw::enableDepthTest();
  AppState state = AppType::init(LineReader::load("temp.txt"));
  registerCallbacks();
  GlDraw::create(gl);
  return loop(window, std::move(state), gl);
}

}  // namespace quirn::RgfwLoop
