// AppUpdate: the one entry of the editor core. One input message applied to
// the current state gives the next state, whose `msgs` hold this message's
// output for the shell.
#pragma once

#include "fcore/app-type/app-type.h"

namespace quirn::AppUpdate {

AppState update(const AppState& app, const InputMsg& msg);

}  // namespace quirn::AppUpdate
