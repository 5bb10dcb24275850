// Updater: where input messages meet the core. Each pass takes the input
// mailbox, applies its messages in order, queues each update's output and
// records every typed character before it is applied. A failure while one
// message is applied is logged, which ends the program; "~" is never applied
// but logged as a failure. It keeps no state between calls.
#pragma once

#include <memory>
#include <vector>

#include "fcore/app-type/app-type.h"

namespace quirn::Updater {

// Applies everything queued in the input mailbox.
AppState update(const AppState& state);

// Applies the messages first to last.
AppState updateLoop(const std::vector<InputMsg>& messages, const AppState& state);

// Applies one message and queues its output.
AppState updateOne(const InputMsg& message, const AppState& state);

// Queues the messages head first, one append each.
void sendMsgs(const List<DrawMsg>& messages);
void sendMsg(const DrawMsg& message);

}  // namespace quirn::Updater
