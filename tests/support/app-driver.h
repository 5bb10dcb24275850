// Test helpers for the command layer: a state over a text loaded as the
// shells load a file (line by line, then the editing point to the start), and
// keys fed through the one entry of the core.
#pragma once

#include <string>
#include <string_view>

#include "fcore/app-type/app-type.h"
#include "fcore/app-update/app-update.h"

namespace quirn::test {

// The buffer a shell builds from `text`: each line, its LF included, appended
// in turn, then the editing point moved to the start.
inline LineGap loadLines(std::string_view text) {
  LineGap b = LineGap::empty();
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t lf = text.find('\n', from);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    b = LineGap::append(b, bytesOf(text.substr(from, end - from)));
    from = end;
  }
  return LineGap::goToStart(b);
}

inline AppState load(std::string_view text) { return AppType::init(loadLines(text)); }

// Every byte of `keys` as a CHAR, one update each.
inline AppState typeKeys(AppState app, std::string_view keys) {
  for (char c : keys) app = AppUpdate::update(app, InputMsg::CHAR(static_cast<std::uint8_t>(c)));
  return app;
}

inline AppState send(AppState app, const InputMsg& msg) { return AppUpdate::update(app, msg); }

inline std::string text(const AppState& app) {
  return toString(LineGap::substring(app.buffer, 0, app.buffer.textLength));
}

inline std::string pending(const AppState& app) { return app.mode.isNormal() ? toString(app.mode.pending) : ""; }

}  // namespace quirn::test
