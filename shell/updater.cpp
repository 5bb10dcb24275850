#include "shell/updater.h"

#include "fcore/app-update/app-update.h"
#include "shell/exception-logger.h"
#include "shell/make-mailbox.h"

namespace quirn::Updater {

AppState update(const AppState& state) {
  auto messages = InputMailbox::getMessagesAndClear();
  return updateLoop(*messages, state);
}

AppState updateLoop(const std::vector<InputMsg>& messages, const AppState& state) {
  AppState current = state;
  for (const InputMsg& message : messages) current = updateOne(message, current);
  return current;
}

AppState updateOne(const InputMsg& message, const AppState& state) {
  if (message.kind == InputMsg::Kind::CHAR && message.chr == '~') {
    // Made here and never raised before, so its logged trace is empty.
    ExceptionLogger::log(Failure(FailKind::Fail, "intentionally caused exception"));
  }
  // Recorded first, so a character whose update fails is in its entry.
  ExceptionLogger::addCommand(message);
  AppState next;
  try {
    next = AppUpdate::update(state, message);
  } catch (const Failure& failure) {
    ExceptionLogger::log(failure);
  }
  sendMsgs(next.msgs);
  return next;
}

void sendMsgs(const List<DrawMsg>& messages) {
  for (const DrawMsg& message : messages) sendMsg(message);
}

void sendMsg(const DrawMsg& message) { OutputMailbox::append(message); }

}  // namespace quirn::Updater
