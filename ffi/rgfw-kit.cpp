// The window kit over Xlib, Xrandr and GLX. Its state is the one display
// connection and what hangs off it (atoms, the key table, the clipboard's
// owner window and copy), made with the first window and dropped with the
// last; the two callback slots outlive it.
#include "ffi/rgfw-kit.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ffi/rgfw-kit-tables.h"

// A window's OpenGL context and the GLX window it draws to.
struct RGFW_glContext {
  GLXContext context = nullptr;
  GLXWindow drawable = 0;
};

struct RGFW_window {
  ::Window window = 0;
  Colormap colormap = 0;
  ::Cursor cursor = 0;
  RGFW_glContext* gl = nullptr;
  bool closeFlag = false;
  std::uint8_t exitKey = RGFW_keyNULL;  // no key closes the window
  std::int32_t width = 0;
  std::int32_t height = 0;
};

namespace quirn::RgfwKit {
namespace {

struct Atoms {
  Atom wmProtocols, wmDeleteWindow, netWmName, utf8String, clipboard, multiple, atomPair;
};

// A window's or monitor's place on the screen, in pixels.
struct Place {
  int x, y, width, height;
};

struct Kit {
  Display* display = nullptr;
  XErrorHandler previousErrorHandler = nullptr;
  Atoms atoms{};
  ::Window clipboardOwner = 0;  // hidden 1x1 input-only window
  int xkbEventBase = -1;        // none without the keyboard extension
  unsigned lockedMods = 0;      // X modifier mask, as of the last event handled
  std::array<std::uint8_t, 256> codeOfKeycode{};
  std::array<std::uint8_t, 256> keyDown{};
  std::array<std::uint8_t, 256> keyWasDown{};  // as of the previous poll; nothing reads it yet
  std::optional<std::vector<std::uint8_t>> clipboard;
  std::vector<RGFW_window*> windows;
};

Kit* kit = nullptr;
RGFW_keyfunc keyCallback = nullptr;
RGFW_windowResizedfunc resizeCallback = nullptr;

void info(int code, const char* text) {
  std::printf("RGFW INFO (%i %i): %s\n", 2, code, text);
  std::fflush(stdout);
}

void debug(int code, const char* text) {
  std::printf("RGFW DEBUG (%i %i): %s\n", 0, code, text);
  std::fflush(stdout);
}

int onXError(Display* display, XErrorEvent* e) {
  char text[256] = {};
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::printf("RGFW DEBUG (%i %i): [X Error] %s Error code: %d Request code: %d Minor code: %d Serial: %lu\n", 0, 5,
              text, e->error_code, e->request_code, e->minor_code, e->serial);
  std::fflush(stdout);
  return 0;
}

// Key codes go by position: the XKB name of each X keycode decides, so that
// any layout gives the same codes. The lock state is followed through XKB's
// state events, which the queue holds in order with the key events, so each
// key sees the locks as they were when it was pressed.
void initKeyboard(Kit& k) {
  int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(k.display, &opcode, &eventBase, &errorBase, &major, &minor)) return;
  k.xkbEventBase = eventBase;
  XkbSelectEventDetails(k.display, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask, XkbModifierLockMask);
  XkbStateRec state{};
  if (XkbGetState(k.display, XkbUseCoreKbd, &state) == Success) k.lockedMods = state.locked_mods;
  XkbDescPtr desc = XkbGetMap(k.display, 0, XkbUseCoreKbd);
  if (desc == nullptr) return;
  if (XkbGetNames(k.display, XkbKeyNamesMask, desc) == Success && desc->names != nullptr &&
      desc->names->keys != nullptr) {
    for (int keycode = desc->min_key_code; keycode <= desc->max_key_code && keycode < 256; ++keycode) {
      const char* name = desc->names->keys[keycode].name;
      k.codeOfKeycode[static_cast<std::size_t>(keycode)] =
          keyCode(std::string_view(name, strnlen(name, XkbKeyNameLength)));
    }
  }
  XkbFreeKeyboard(desc, 0, True);
}

Kit* initKit() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display \"%s\"\n", XDisplayName(nullptr));
    return nullptr;
  }
  Kit* k = new Kit;
  k->display = display;
  k->previousErrorHandler = XSetErrorHandler(onXError);
  auto intern = [display](const char* name) { return XInternAtom(display, name, False); };
  k->atoms = {intern("WM_PROTOCOLS"), intern("WM_DELETE_WINDOW"), intern("_NET_WM_NAME"), intern("UTF8_STRING"),
              intern("CLIPBOARD"),    intern("MULTIPLE"),         intern("ATOM_PAIR")};
  k->clipboardOwner =
      XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  initKeyboard(*k);
  info(16, "global context initialized");
  return k;
}

void deinitKit() {
  XDestroyWindow(kit->display, kit->clipboardOwner);
  XCloseDisplay(kit->display);
  XSetErrorHandler(kit->previousErrorHandler);
  delete kit;
  kit = nullptr;
  info(16, "global context deinitialized");
}

bool hasGlxExtension(const char* name) {
  const char* list = glXQueryExtensionsString(kit->display, DefaultScreen(kit->display));
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool starts = p == list || p[-1] == ' ';
    const bool ends = p[length] == ' ' || p[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

template <typename Proc>
Proc glxProc(const char* name) {
  return reinterpret_cast<Proc>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The first double-buffered true-colour RGBA configuration with 8 bits per
// channel and a 24-bit depth buffer that has an X visual.
std::optional<std::pair<GLXFBConfig, XVisualInfo*>> chooseConfig() {
  // clang-format off
  const int attributes[] = {
      GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
      GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR, GLX_DOUBLEBUFFER, True,
      GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 24,
      None};
  // clang-format on
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(kit->display, DefaultScreen(kit->display), attributes, &count);
  if (configs == nullptr || count == 0) {
    if (configs != nullptr) XFree(configs);
    debug(2, "Failed to find any valid GLX visual configs.");
    return std::nullopt;
  }
  std::optional<std::pair<GLXFBConfig, XVisualInfo*>> chosen;
  for (int i = 0; i < count && !chosen; ++i) {
    if (XVisualInfo* visual = glXGetVisualFromFBConfig(kit->display, configs[i])) chosen = {configs[i], visual};
  }
  XFree(configs);
  if (!chosen) debug(2, "Failed to get a valid GLX visual.");
  return chosen;
}

// The monitor the window is centred on: the primary one, else the one that
// holds the screen's origin, else the first; the whole screen without them.
Place monitorArea() {
  Display* d = kit->display;
  Place area{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor) ||
      (major == 1 && minor < 5) || major < 1) {
    return area;
  }
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
  if (monitors == nullptr) return area;
  const XRRMonitorInfo* pick = nullptr;
  for (int i = 0; i < count && pick == nullptr; ++i) {
    if (monitors[i].primary) pick = &monitors[i];
  }
  for (int i = 0; i < count && pick == nullptr; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    if (m.x <= 0 && m.y <= 0 && m.x + m.width > 0 && m.y + m.height > 0) pick = &m;
  }
  if (pick == nullptr && count > 0) pick = &monitors[0];
  if (pick != nullptr && pick->width > 0 && pick->height > 0) {
    area = {pick->x, pick->y, pick->width, pick->height};
  }
  XRRFreeMonitors(monitors);
  return area;
}

// A context asked for as version 1.0, which drivers meet with their newest
// compatible one; glXCreateContext where the ARB call is missing or fails.
GLXContext createContext(GLXFBConfig config, XVisualInfo* visual) {
  using CreateAttribs = PFNGLXCREATECONTEXTATTRIBSARBPROC;
  const CreateAttribs create =
      hasGlxExtension("GLX_ARB_create_context") ? glxProc<CreateAttribs>("glXCreateContextAttribsARB") : nullptr;
  if (create == nullptr) {
    debug(2, "Failed to load proc address 'glXCreateContextAttribsARB', loading a generic OpenGL context.");
  } else {
    const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, 1, GLX_CONTEXT_MINOR_VERSION_ARB, 0, None};
    GLXContext context = create(kit->display, config, nullptr, True, attributes);
    XSync(kit->display, False);
    if (context != nullptr) return context;
    debug(2, "Failed to create an OpenGL context with AttribsARB, loading a generic OpenGL context.");
  }
  return glXCreateContext(kit->display, visual, nullptr, True);
}

// Buffer swaps never wait for the vertical retrace.
void swapIntervalZero(GLXDrawable drawable) {
  if (hasGlxExtension("GLX_EXT_swap_control")) {
    if (auto f = glxProc<PFNGLXSWAPINTERVALEXTPROC>("glXSwapIntervalEXT")) {
      f(kit->display, drawable, 0);
      return;
    }
  }
  if (hasGlxExtension("GLX_MESA_swap_control")) {
    if (auto f = glxProc<PFNGLXSWAPINTERVALMESAPROC>("glXSwapIntervalMESA")) {
      f(0);
      return;
    }
  }
  if (hasGlxExtension("GLX_SGI_swap_control")) {
    if (auto f = glxProc<PFNGLXSWAPINTERVALSGIPROC>("glXSwapIntervalSGI")) f(0);
  }
}

void setTitle(const RGFW_window& win, const char* name) {
  const char* title = name == nullptr ? "" : name;
  XStoreName(kit->display, win.window, title);
  XChangeProperty(kit->display, win.window, kit->atoms.netWmName, kit->atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
}

// Waits, for at most ten seconds, until the server reports the window
// mapped; every other event stays queued for the first poll.
void awaitMapped(::Window window) {
  auto isMapped = [](Display*, XEvent* e, XPointer arg) -> Bool {
    return e->type == MapNotify && e->xmap.window == *reinterpret_cast<::Window*>(arg) ? True : False;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  XEvent event;
  while (XCheckIfEvent(kit->display, &event, isMapped, reinterpret_cast<XPointer>(&window)) == False) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd fd{ConnectionNumber(kit->display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

// The GLX window first, then the context, then the record.
void releaseGl(RGFW_glContext* gl) {
  if (gl->drawable != 0) glXDestroyWindow(kit->display, gl->drawable);
  glXDestroyContext(kit->display, gl->context);
  delete gl;
}

void destroyGl(RGFW_window& win) {
  if (win.gl == nullptr) return;
  glXMakeContextCurrent(kit->display, None, None, nullptr);
  releaseGl(std::exchange(win.gl, nullptr));
  info(17, "OpenGL context freed.");
}

void destroyXWindow(RGFW_window& win) {
  if (win.cursor != 0) XFreeCursor(kit->display, win.cursor);
  XDestroyWindow(kit->display, win.window);
  XFreeColormap(kit->display, win.colormap);
}

// Makes the X window and, with RGFW_windowOpenGL, its context; null when a
// context cannot be had.
RGFW_window* makeWindow(const char* name, Place place, std::uint32_t flags, GLXFBConfig config, XVisualInfo* visual) {
  Display* d = kit->display;
  const ::Window root = RootWindow(d, visual->screen);
  auto* win = new RGFW_window;
  win->width = place.width;
  win->height = place.height;
  win->colormap = XCreateColormap(d, root, visual->visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.colormap = win->colormap;
  attributes.border_pixel = 0;
  attributes.event_mask =
      KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask | ExposureMask | VisibilityChangeMask;
  win->window = XCreateWindow(d, root, place.x, place.y, static_cast<unsigned>(place.width),
                              static_cast<unsigned>(place.height), 0, visual->depth, InputOutput, visual->visual,
                              CWColormap | CWBorderPixel | CWEventMask, &attributes);

  XSizeHints* size = XAllocSizeHints();
  size->flags = PPosition | PSize;
  size->x = place.x;
  size->y = place.y;
  size->width = place.width;
  size->height = place.height;
  XSetWMNormalHints(d, win->window, size);
  XFree(size);
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = True;
  hints->initial_state = NormalState;
  XSetWMHints(d, win->window, hints);
  XFree(hints);
  XSetWMProtocols(d, win->window, &kit->atoms.wmDeleteWindow, 1);
  setTitle(*win, name);
  win->cursor = XCreateFontCursor(d, XC_left_ptr);
  XDefineCursor(d, win->window, win->cursor);

  if ((flags & RGFW_windowOpenGL) != 0) {
    auto abandon = [win](const char* why) -> RGFW_window* {
      std::fprintf(stderr, "%s\n", why);
      destroyXWindow(*win);
      delete win;
      return nullptr;
    };
    GLXContext context = createContext(config, visual);
    if (context == nullptr) return abandon("cannot create an OpenGL context");
    auto* gl = new RGFW_glContext{context, glXCreateWindow(d, config, win->window, nullptr)};
    // Without a current context every GL call and swap of a loop that never
    // waits would fail, on every pass.
    if (gl->drawable == 0 || !glXMakeContextCurrent(d, gl->drawable, gl->drawable, context)) {
      releaseGl(gl);
      return abandon("cannot make the OpenGL context current");
    }
    win->gl = gl;
    swapIntervalZero(gl->drawable);
    info(17, "OpenGL context initalized.");
  }
  return win;
}

// The held keys come from the event's state (none while the window has no
// focus), the locks from the last state event.
std::uint8_t modifiers(unsigned held) { return modifierByte(held, kit->lockedMods); }

std::uint8_t codeOf(const XKeyEvent& e) { return kit->codeOfKeycode[e.keycode & 0xFFU]; }

std::uint8_t charOf(XKeyEvent e) {
  char text[8] = {};
  KeySym sym = 0;
  return XLookupString(&e, text, sizeof text, &sym, nullptr) > 0 ? static_cast<std::uint8_t>(text[0]) : 0;
}

void reportKey(RGFW_window* win, const XKeyEvent& e, std::uint8_t repeat, std::uint8_t pressed) {
  const std::uint8_t code = codeOf(e);
  kit->keyDown[code] = pressed;
  if (keyCallback != nullptr) keyCallback(win, code, charOf(e), modifiers(e.state), repeat, pressed);
}

// A release that X follows at once with a press of the same key at the same
// time is an automatic repetition: the pair is reported as one repeated press.
void handleKeyRelease(RGFW_window* win, const XKeyEvent& release) {
  if (XEventsQueued(kit->display, QueuedAfterReading) > 0) {
    XEvent next;
    XPeekEvent(kit->display, &next);
    if (next.type == KeyPress && next.xkey.window == release.window && next.xkey.keycode == release.keycode &&
        next.xkey.time == release.time) {
      XNextEvent(kit->display, &next);
      reportKey(win, next.xkey, 1, 1);
      return;
    }
  }
  reportKey(win, release, 0, 0);
}

// Keys held when the focus leaves are released, as their releases go elsewhere.
void handleFocusOut(RGFW_window* win) {
  for (std::size_t code = 0; code < kit->keyDown.size(); ++code) {
    if (kit->keyDown[code] == 0) continue;
    kit->keyDown[code] = 0;
    if (keyCallback != nullptr) keyCallback(win, static_cast<std::uint8_t>(code), 0, modifiers(0), 0, 0);
  }
}

// A change of either side is a new size (the viewport must follow a window
// dragged wider only); a move alone is not.
void handleConfigure(RGFW_window* win, const XConfigureEvent& e) {
  if (e.width == win->width && e.height == win->height) return;
  win->width = e.width;
  win->height = e.height;
  if (resizeCallback != nullptr) resizeCallback(win, e.width, e.height);
}

std::string atomName(Atom atom) {
  if (atom == None) return {};
  char* raw = XGetAtomName(kit->display, atom);
  if (raw == nullptr) return {};
  std::string name(raw);
  XFree(raw);
  return name;
}

// There is no incremental transfer: a property must fit in one request (its
// header 24 bytes, 4 more for a big request).
std::size_t maxPropertyBytes(Display* d) {
  const long words = XExtendedMaxRequestSize(d) != 0 ? XExtendedMaxRequestSize(d) : XMaxRequestSize(d);
  return static_cast<std::size_t>(words) * 4 - 28;
}

bool writeAnswer(::Window requestor, Atom property, const SelectionAnswer& answer) {
  Display* d = kit->display;
  if (answer.refused || answer.bytes.size() > maxPropertyBytes(d)) return false;
  const Atom type = XInternAtom(d, answer.type.c_str(), False);
  if (answer.format == 8) {
    XChangeProperty(d, requestor, property, type, 8, PropModeReplace, answer.bytes.data(),
                    static_cast<int>(answer.bytes.size()));
  } else {
    // Format 32 data is an array of longs, whatever their width.
    std::vector<long> atoms;
    for (const std::string& name : answer.atoms)
      atoms.push_back(static_cast<long>(XInternAtom(d, name.c_str(), False)));
    XChangeProperty(d, requestor, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  }
  return true;
}

// Each (target, property) pair of the requestor's ATOM_PAIR list is answered
// on its own; a refused pair's property becomes None in the list.
bool answerMultiple(::Window requestor, Atom property) {
  Display* d = kit->display;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, requestor, property, 0, LONG_MAX / 4, False, kit->atoms.atomPair, &type, &format, &count,
                         &after, &data) != Success ||
      type != kit->atoms.atomPair || format != 32) {
    if (data != nullptr) XFree(data);
    return false;
  }
  std::vector<long> pairs(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + (count & ~1UL));
  XFree(data);
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < pairs.size(); i += 2) targets.push_back(atomName(static_cast<Atom>(pairs[i])));
  const std::vector<SelectionAnswer> answers = multipleAnswers(targets, kit->clipboard);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const Atom pairProperty = static_cast<Atom>(pairs[2 * i + 1]);
    if (pairProperty == None || !writeAnswer(requestor, pairProperty, answers[i])) pairs[2 * i + 1] = None;
  }
  XChangeProperty(d, requestor, property, kit->atoms.atomPair, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
  return true;
}

void answerSelection(const XSelectionRequestEvent& request) {
  // Old clients name no property: the target's name serves.
  const Atom property = request.property == None ? request.target : request.property;
  bool answered = false;
  if (request.selection == kit->atoms.clipboard) {
    answered =
        request.target == kit->atoms.multiple
            ? answerMultiple(request.requestor, property)
            : writeAnswer(request.requestor, property, selectionAnswer(atomName(request.target), kit->clipboard));
  }
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = answered ? property : None;
  reply.xselection.time = request.time;
  XSendEvent(kit->display, request.requestor, False, NoEventMask, &reply);
  XFlush(kit->display);
}

RGFW_window* windowOf(::Window window) {
  const auto it = std::find_if(kit->windows.begin(), kit->windows.end(),
                               [window](const RGFW_window* w) { return w->window == window; });
  return it == kit->windows.end() ? nullptr : *it;
}

void handleEvent(XEvent& event) {
  if (event.type == SelectionRequest) return answerSelection(event.xselectionrequest);
  if (event.type == kit->xkbEventBase) {
    XkbStateNotifyEvent state;
    static_assert(sizeof state <= sizeof event);
    std::memcpy(&state, &event, sizeof state);
    if (state.xkb_type == XkbStateNotify) kit->lockedMods = state.locked_mods;
    return;
  }
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  RGFW_window* win = windowOf(event.xany.window);
  if (win == nullptr) return;
  switch (event.type) {
    case KeyPress:
      reportKey(win, event.xkey, 0, 1);
      break;
    case KeyRelease:
      handleKeyRelease(win, event.xkey);
      break;
    case FocusOut:
      handleFocusOut(win);
      break;
    case ConfigureNotify:
      handleConfigure(win, event.xconfigure);
      break;
    case ClientMessage:
      if (event.xclient.message_type == kit->atoms.wmProtocols && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == kit->atoms.wmDeleteWindow) {
        win->closeFlag = true;
      }
      break;
    default:
      break;
  }
}

}  // namespace
}  // namespace quirn::RgfwKit

namespace rk = quirn::RgfwKit;

extern "C" {

RGFW_window* RGFW_createWindow(const char* name, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               std::uint32_t flags) {
  if (rk::kit == nullptr) rk::kit = rk::initKit();
  if (rk::kit == nullptr) return nullptr;
  RGFW_window* win = nullptr;
  if (const auto config = rk::chooseConfig()) {
    rk::Place place{x, y, w, h};
    if ((flags & RGFW_windowCenter) != 0) {
      const rk::Place area = rk::monitorArea();
      place.x = area.x + (area.width - w) / 2;
      place.y = area.y + (area.height - h) / 2;
    }
    win = rk::makeWindow(name, place, flags, config->first, config->second);
    XFree(config->second);
  }
  if (win == nullptr) {
    if (rk::kit->windows.empty()) rk::deinitKit();
    return nullptr;
  }
  rk::kit->windows.push_back(win);
  XMapWindow(rk::kit->display, win->window);
  rk::awaitMapped(win->window);
  rk::info(14, "a new window was created");
  return win;
}

std::int32_t RGFW_window_shouldClose(RGFW_window* win) {
  if (win == nullptr || win->closeFlag) return 1;
  return win->exitKey != RGFW_keyNULL && rk::kit->keyDown[win->exitKey] != 0 ? 1 : 0;
}

void RGFW_pollEvents(void) {
  if (rk::kit == nullptr) return;
  rk::kit->keyWasDown = rk::kit->keyDown;
  Display* d = rk::kit->display;
  XPending(d);
  while (rk::kit != nullptr && XEventsQueued(d, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    rk::handleEvent(event);
  }
}

void RGFW_window_swapBuffers_OpenGL(RGFW_window* win) {
  if (win != nullptr && win->gl != nullptr) glXSwapBuffers(rk::kit->display, win->gl->drawable);
}

void RGFW_window_close(RGFW_window* win) {
  if (win == nullptr || rk::kit == nullptr) return;
  rk::destroyGl(*win);
  rk::destroyXWindow(*win);
  rk::info(14, "a window was freed");
  std::erase(rk::kit->windows, win);
  if (rk::kit->windows.empty()) rk::deinitKit();
  delete win;
}

RGFW_keyfunc RGFW_setKeyCallback(RGFW_keyfunc func) { return std::exchange(rk::keyCallback, func); }

RGFW_windowResizedfunc RGFW_setWindowResizedCallback(RGFW_windowResizedfunc func) {
  return std::exchange(rk::resizeCallback, func);
}

void RGFW_writeClipboard(const char* text, std::uint32_t length) {
  if (rk::kit == nullptr) return;
  Display* d = rk::kit->display;
  XSetSelectionOwner(d, rk::kit->atoms.clipboard, rk::kit->clipboardOwner, CurrentTime);
  if (XGetSelectionOwner(d, rk::kit->atoms.clipboard) != rk::kit->clipboardOwner) {
    rk::debug(8, "X11 failed to become owner of clipboard selection");
    return;
  }
  rk::kit->clipboard = rk::clipboardCopy(text, length);
}

}  // extern "C"
