// Xlib helpers for tests that look at a program's window from outside: read
// its pixels, its size, and ask it to close as a window manager would. Only
// libX11; no window manager needed.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/ppm.h"

namespace quirn::test::x {

struct DisplayCloser {
  void operator()(::Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<::Display, DisplayCloser>;

// The display named by DISPLAY; null when it cannot be opened.
inline DisplayPtr openDisplay() { return DisplayPtr(XOpenDisplay(nullptr)); }

// A window id as xdotool prints it (decimal) or in hex ("0x..."); none when
// the text is not a number.
inline std::optional<::Window> parseWindow(const std::string& text) {
  char* end = nullptr;
  const unsigned long id = std::strtoul(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || id == 0) return std::nullopt;
  return static_cast<::Window>(id);
}

struct Size {
  int width = 0;
  int height = 0;
};

// X reports failures through an error handler; these calls need to know
// whether theirs failed, so errors are recorded for the span of one call.
class ErrorTrap {
 public:
  explicit ErrorTrap(::Display* d) : display_(d), previous_(XSetErrorHandler(&ErrorTrap::record)) { failed() = false; }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  bool ok() {
    XSync(display_, False);
    return !failed();
  }

 private:
  static bool& failed() {
    static bool flag = false;
    return flag;
  }
  static int record(::Display*, XErrorEvent*) {
    failed() = true;
    return 0;
  }
  ::Display* display_;
  XErrorHandler previous_;
};

inline std::optional<Size> windowSize(::Display* d, ::Window w) {
  ErrorTrap trap(d);
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) == 0 || !trap.ok()) return std::nullopt;
  return Size{a.width, a.height};
}

// The window's contents as 8-bit RGB. The window must lie wholly on the
// screen (XGetImage's rule); none otherwise or when the window is gone.
inline std::optional<Image> grab(::Display* d, ::Window w) {
  const std::optional<Size> size = windowSize(d, w);
  if (!size) return std::nullopt;
  ErrorTrap trap(d);
  XImage* raw = XGetImage(d, w, 0, 0, static_cast<unsigned>(size->width), static_cast<unsigned>(size->height),
                          AllPlanes, ZPixmap);
  if (raw == nullptr || !trap.ok()) return std::nullopt;
  // XDestroyImage is a macro: it needs a function around it.
  std::unique_ptr<XImage, int (*)(XImage*)> owned(raw, [](XImage* i) { return XDestroyImage(i); });
  // Each channel from its mask, scaled to 8 bits.
  auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint8_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255UL / max);
  };
  Image image;
  image.width = raw->width;
  image.height = raw->height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  std::size_t i = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned long p = XGetPixel(raw, x, y);
      image.pixels[i++] = {channel(p, raw->red_mask), channel(p, raw->green_mask), channel(p, raw->blue_mask)};
    }
  }
  return image;
}

// What a window manager sends on a close request: a WM_PROTOCOLS client
// message naming WM_DELETE_WINDOW. With no event mask it goes to the client
// that made the window. False when the window is gone.
inline bool requestClose(::Display* d, ::Window w) {
  ErrorTrap trap(d);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  return XSendEvent(d, w, False, NoEventMask, &e) != 0 && trap.ok();
}

}  // namespace quirn::test::x
