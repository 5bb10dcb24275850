/*
 * Moves the loaded text into a state otherwise made of defaults.
 */
#include "fcore/app-type/app-type.h"

namespace quirn::AppType {

AppState init(LineGap buffer) {
  AppState app;
  app.buffer = std::move(buffer);
  return app;
}

}  // namespace quirn::AppType
