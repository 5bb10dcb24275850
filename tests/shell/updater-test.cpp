/*
 * Checks that Updater::update takes the queued input messages, applies them one by one to an
 * AppState, queues the draw messages of each resulting state, and records typed characters in
 * ExceptionLogger's history. Expected results come from running AppUpdate::update over the same
 * messages. Mailboxes and history are shared by the whole process, so tests empty the mailboxes
 * first and compare the history with its earlier value. Failing input runs in a death test's child
 * inside a TempDir, where the log and standard output are read afterwards.
 */
#include <gtest/gtest.h>

#include "shell/exception-logger.h"
#include "shell/make-mailbox.h"
#include "shell/updater.h"
#include "shell-child.h"
#include "support/app-driver.h"
#include "temp-dir.h"

namespace quirn {
namespace {

void queue(const std::vector<InputMsg>& messages) {
  for (const InputMsg& m : messages) InputMailbox::append(m);
}

std::vector<InputMsg> chars(std::string_view keys) {
  std::vector<InputMsg> messages;
  for (char c : keys) messages.push_back(InputMsg::CHAR(static_cast<std::uint8_t>(c)));
  return messages;
}

const char* const text = "one two three\nfour five\nsix\n";

TEST(Updater, EmptyMailboxChangesNothing) {
  InputMailbox::getMessagesAndClear();
  OutputMailbox::getMessagesAndClear();
  AppState start = test::typeKeys(test::load(text), "w");
  AppState after = Updater::update(start);
  EXPECT_EQ(after.cursorIdx, start.cursorIdx);
  // The start state still carries the frame drawn for "w". Getting the same pointer back shows
  // that nothing was redrawn, and the empty output below that the old frame is not queued again.
  EXPECT_EQ(after.msgs.head().vertices.get(), start.msgs.head().vertices.get());
  EXPECT_TRUE(OutputMailbox::getMessagesAndClear()->empty());
}

// Messages apply in arrival order, each to the previous one's state; every
// update's output is queued head first; only characters are recorded.
TEST(Updater, AppliesInOrderAndQueuesEachOutput) {
  InputMailbox::getMessagesAndClear();
  OutputMailbox::getMessagesAndClear();
  std::vector<InputMsg> messages = {InputMsg::CHAR('w'), InputMsg::RESIZE(800, 600), InputMsg::CHAR('d'),
                                    InputMsg::CHAR('w'), InputMsg::ESCAPE(),          InputMsg::CHAR('j'),
                                    InputMsg::CHAR('y'), InputMsg::CHAR('y')};
  std::string historyBefore = ExceptionLogger::history();
  queue(messages);
  AppState after = Updater::update(test::load(text));

  AppState expected = test::load(text);
  std::vector<DrawMsg> expectedOut;
  // The expected output is gathered after every message, because each state's msgs holds only that
  // step's output and the final state alone would miss the earlier frames.
  for (const InputMsg& m : messages) {
    expected = AppUpdate::update(expected, m);
    for (const DrawMsg& d : expected.msgs) expectedOut.push_back(d);
  }
  EXPECT_EQ(test::text(after), test::text(expected));
  EXPECT_EQ(after.cursorIdx, expected.cursorIdx);
  EXPECT_EQ(after.windowWidth, 800);
  // Eight messages add six characters: RESIZE and ESCAPE leave no mark in the history.
  EXPECT_EQ(ExceptionLogger::history(), historyBefore + "wdwjyy");

  auto out = OutputMailbox::getMessagesAndClear();
  ASSERT_EQ(out->size(), expectedOut.size());
  for (std::size_t i = 0; i < out->size(); ++i) {
    EXPECT_EQ((*out)[i].kind, expectedOut[i].kind) << i;
    // Compared by value, since the two runs build separate frames. Other kinds are compared by
    // their text.
    if (expectedOut[i].kind == DrawMsg::Kind::DRAW) {
      EXPECT_EQ(*(*out)[i].vertices, *expectedOut[i].vertices) << i;
    } else {
      EXPECT_EQ(toString((*out)[i].text), toString(expectedOut[i].text)) << i;
    }
  }
  EXPECT_EQ(out->back().kind, DrawMsg::Kind::YANK);
}

// A yank-delete's DRAW goes out before its YANK.
TEST(Updater, DrawBeforeYank) {
  AppState start = test::load(text);
  for (std::string_view keys : {"yx", "ydw", "ydd"}) {
    OutputMailbox::getMessagesAndClear();
    // All keys but the last are typed directly, so only the last one's output goes through
    // updateLoop: "ydw" is "yd" here, then "w".
    AppState before = test::typeKeys(start, keys.substr(0, keys.size() - 1));
    AppState after = Updater::updateLoop(chars(keys.substr(keys.size() - 1)), before);
    std::vector<DrawMsg> listed(after.msgs.begin(), after.msgs.end());
    auto out = OutputMailbox::getMessagesAndClear();
    ASSERT_EQ(listed.size(), 2u) << keys;
    EXPECT_EQ(listed.front().kind, DrawMsg::Kind::DRAW) << keys;
    ASSERT_EQ(out->size(), listed.size()) << keys;
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ((*out)[i].kind, listed[i].kind) << keys;
  }
}

struct FailCase {
  const char* name;
  std::vector<InputMsg> messages;
  const char* kind;      // the entry's first line
  const char* report;    // what standard error starts with
  std::string recorded;  // what the history gains
};

// The program ends at the failing message: its entry holds the history up to
// and including its own character, and nothing after it is recorded.
TEST(UpdaterDeathTest, FailureLogsTheHistoryAndEndsThePass) {
  // The arrow is the message that fails. It adds no character, so the history gains just "y", and
  // the 'w' behind it must not appear.
  std::vector<InputMsg> yankArrow = chars("y");
  yankArrow.push_back(InputMsg::ARROW_LEFT());
  yankArrow.push_back(InputMsg::CHAR('w'));
  std::vector<InputMsg> withEscape = chars("d");
  withEscape.push_back(InputMsg::ESCAPE());
  withEscape.push_back(InputMsg::RESIZE(100, 100));
  for (const InputMsg& m : chars("~w")) withEscape.push_back(m);
  // A '~' is itself absent from the recorded text: "d~w" gains only "d", and "~" alone gains
  // nothing. The digit that overflows a count, by contrast, is recorded.
  FailCase cases[] = {
      {"tilde", chars("d~w"), "ERROR: Fail\n\nHISTORY: ", "unhandled exception: Fail: intentionally caused exception\n",
       "d"},
      {"tilde first", chars("~"), "ERROR: Fail\n\nHISTORY: ", "unhandled exception: Fail: intentionally caused exception\n",
       ""},
      {"not recorded", withEscape, "ERROR: Fail\n\nHISTORY: ", "unhandled exception: Fail: intentionally", "d"},
      {"overflowing count", chars("99999999999999l"), "ERROR: Overflow\n", "unhandled exception: Overflow\nwith history:\n\t",
       ""},
      {"yank with arrow", yankArrow, "ERROR: Fail\n", "unhandled exception: Fail: left-arrow-yank unimplemnted\nwith history:\n\t",
       "y"},
  };
  // The overflowing count fails at one of its digits: that digit ends the history.
  {
    AppState app = test::load(text);
    std::string typed;
    try {
      for (char c : std::string("99999999999999l")) {
        // Added before the update, so that typed includes the digit whose update throws.
        typed += c;
        app = AppUpdate::update(app, InputMsg::CHAR(static_cast<std::uint8_t>(c)));
      }
      FAIL() << "the count did not overflow";
    } catch (const Failure&) {
    }
    // Index 3 is the overflow row, so this must change if rows are added or moved above it.
    cases[3].recorded = typed;
  }
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    InputMailbox::getMessagesAndClear();
    // Taken before the child starts, because the child's entry begins with the history already
    // gathered here.
    std::string before = ExceptionLogger::history();
    EXPECT_EXIT(test::runAsProgram(dir.path.string(),
                                   [&] {
                                     // Queued inside the child, so this process's mailbox stays
                                     // empty for the next case.
                                     queue(c.messages);
                                     Updater::update(test::load(text));
                                   }),
                testing::ExitedWithCode(1), std::string("^") + c.report);
    // runAsProgram changes into dir first, which is why the log is found there.
    std::string logged = test::readFile(dir.file("exceptions.log"));
    EXPECT_EQ(logged.rfind(c.kind, 0), 0u) << logged;
    std::string tail = "\nHISTORY: " + before + c.recorded + "\n\n";
    // Without this check the unsigned subtraction below would wrap for a log shorter than the
    // tail.
    ASSERT_GE(logged.size(), tail.size());
    EXPECT_EQ(logged.substr(logged.size() - tail.size()), tail);
    // Standard output gets a newline and then the same text as the log, and nothing else.
    EXPECT_EQ(test::readFile(dir.file("stdout")), "\n" + logged);
  }
}

}  // namespace
}  // namespace quirn
