/*
 * Checks that the input and output mailboxes hand out messages in the order appended, and that a
 * take empties the queue without touching sequences handed out earlier. The queues are static and
 * outlive a test, so the order test begins with a take that drops leftovers.
 */
#include <gtest/gtest.h>

#include "shell/make-mailbox.h"

namespace quirn {
namespace {

// Reads chr without looking at kind, so it suits sequences of CHAR messages only.
std::string chars(const InputMailbox::Sequence& seq) {
  std::string s;
  for (const InputMsg& m : *seq) s += static_cast<char>(m.chr);
  return s;
}

TEST(Mailbox, EmptyTakesGiveTheSharedEmptySequence) {
  auto first = InputMailbox::getMessagesAndClear();
  auto second = InputMailbox::getMessagesAndClear();
  EXPECT_TRUE(first->empty());
  // Compares pointers: an empty take must return the one shared object, not merely an equal one.
  EXPECT_EQ(second.get(), InputMailbox::emptySequence().get());
  EXPECT_EQ(OutputMailbox::getMessagesAndClear().get(), OutputMailbox::emptySequence().get());
}

TEST(Mailbox, OrderAndHandedOutSequencesStayUnchanged) {
  InputMailbox::getMessagesAndClear();
  for (char c : std::string("ABC")) InputMailbox::append(InputMsg::CHAR(static_cast<std::uint8_t>(c)));
  auto abc = InputMailbox::getMessagesAndClear();
  EXPECT_EQ(chars(abc), "ABC");
  EXPECT_TRUE(InputMailbox::getMessagesAndClear()->empty());

  // A sequence held while more is appended keeps what it had, and the same
  // value appended twice arrives twice.
  InputMailbox::append(InputMsg::CHAR('D'));
  InputMailbox::append(InputMsg::CHAR('D'));
  EXPECT_EQ(chars(abc), "ABC");
  auto dd = InputMailbox::getMessagesAndClear();
  InputMailbox::append(InputMsg::CHAR('E'));
  EXPECT_EQ(chars(dd), "DD");
  EXPECT_EQ(chars(InputMailbox::getMessagesAndClear()), "E");
}

TEST(Mailbox, OutputMessagesShareTheirFrame) {
  DrawMsg draw = DrawMsg::DRAW({1.0f, 2.0f});
  OutputMailbox::append(draw);
  OutputMailbox::append(DrawMsg::YANK(bytesOf("t")));
  auto taken = OutputMailbox::getMessagesAndClear();
  ASSERT_EQ(taken->size(), 2u);
  // The same address, not just equal floats: appending and taking must not copy the vertices.
  EXPECT_EQ((*taken)[0].vertices.get(), draw.vertices.get());
  EXPECT_EQ((*taken)[1].kind, DrawMsg::Kind::YANK);
}

}  // namespace
}  // namespace quirn
