/*
 * Dispatches on the current mode, handing its handler that mode's own data.
 */
#include "fcore/app-update/app-update.h"

#include "fcore/normal-mode/normal-mode.h"
#include "fcore/normal-mode/normal-search-mode.h"

namespace quirn::AppUpdate {

AppState update(const AppState& app, const InputMsg& msg) {
  if (app.mode.isNormal()) return NormalMode::update(app, app.mode.pending, msg);
  // Mode has only two kinds, so `search` is the live field here.
  return NormalSearchMode::update(app, app.mode.search, msg);
}

}  // namespace quirn::AppUpdate
