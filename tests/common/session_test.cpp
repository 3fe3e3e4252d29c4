/*
 * Checks that state kept in a session starts at its defaults, holds what is written and stays with
 * its owner. A record type names its place through a static member, and asking a Session for that
 * type gives the record in that place. Two tests use Session objects of their own; the last goes
 * through the calling thread's session.
 */
#include "common/session.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace paycalc {
namespace {

struct CounterShare {
  static constexpr SessionShare share = SessionShare::Keys;
  int count = 7;
};

struct NameShare {
  static constexpr SessionShare share = SessionShare::Menu;
  int letters = 0;
};

TEST(Session, AShareStartsAtItsDefaultsAndKeepsWhatIsWritten) {
  Session session;
  EXPECT_EQ(session.Share<CounterShare>().count, 7);
  session.Share<CounterShare>().count = 12;
  session.Share<NameShare>().letters = 3;
  EXPECT_EQ(session.Share<CounterShare>().count, 12);
  EXPECT_EQ(session.Share<NameShare>().letters, 3);
  EXPECT_EQ(&session.Share<CounterShare>(), &session.Share<CounterShare>());

  Session other;  // another session starts afresh
  EXPECT_EQ(other.Share<CounterShare>().count, 7);
  EXPECT_EQ(other.edition, Edition::A);
}

struct SamePlaceShare {
  static constexpr SessionShare share = SessionShare::Keys;  // CounterShare's place
  long value = 0;
};

// Handing out the second type would read an int's storage as a long, so the call throws and the
// first record keeps its 5.
TEST(Session, TwoRecordsInOnePlaceAreRefused) {
  Session session;
  session.Share<CounterShare>().count = 5;
  EXPECT_THROW(session.Share<SamePlaceShare>(), std::logic_error);
  EXPECT_EQ(session.Share<CounterShare>().count, 5);
}

// The batch draws on threads of its own while the calling thread keeps its dialogue:
// what one thread writes is never seen by another.
TEST(Session, EachThreadHasItsOwn) {
  // Put back at the end, since this thread's edition lasts beyond the test.
  const Edition before = CurrentEdition();
  SetEdition(Edition::C);
  SessionShareOf<CounterShare>().count = 40;

  // Both start at values other than the expected A and 7, so a worker that stored nothing would
  // fail.
  Edition seenEdition = Edition::B;
  int seenCount = 0;
  std::thread worker([&] {
    seenEdition = CurrentEdition();
    seenCount = SessionShareOf<CounterShare>().count;
    SetEdition(Edition::B);
    SessionShareOf<CounterShare>().count = 99;
  });
  // The worker writes locals captured by reference, so they may be read only after the join.
  worker.join();

  EXPECT_EQ(seenEdition, Edition::A);
  EXPECT_EQ(seenCount, 7);
  EXPECT_EQ(CurrentEdition(), Edition::C);
  EXPECT_EQ(SessionShareOf<CounterShare>().count, 40);
  SetEdition(before);
}

}  // namespace
}  // namespace paycalc
