#include "common/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace paycalc {
namespace {

struct Base {
  virtual ~Base() = default;
  virtual int Kind() const { return 0; }
};
struct Derived final : Base {
  int Kind() const override { return 1; }
};

Result<std::unique_ptr<Derived>> MakeDerived(bool works) {
  if (!works) return Failure{ENOENT, "nothing there"};
  return std::make_unique<Derived>();
}

// A factory's result handed up as its base class's keeps the object or the failure,
// number and words alike.
TEST(Result, ConvertsToTheBaseClassKeepingValueOrFailure) {
  Result<std::unique_ptr<Base>> made = MakeDerived(true);
  ASSERT_TRUE(made);
  EXPECT_EQ((*made)->Kind(), 1);
  std::unique_ptr<Base> taken = std::move(*made);
  EXPECT_EQ(taken->Kind(), 1);

  const Result<std::unique_ptr<Base>> failed = MakeDerived(false);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().number, ENOENT);
  EXPECT_EQ(failed.error().message, "nothing there");
}

TEST(Result, OutcomeOfAnErrorNumber) {
  EXPECT_TRUE(Outcome());
  EXPECT_TRUE(OutcomeOf(0, "unused"));
  const Outcome failed = OutcomeOf(ENOSPC, "disk full");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().number, ENOSPC);
  EXPECT_EQ(failed.error().message, "disk full");
  // A failure given by its number alone: the caller says what failed.
  const Result<std::string> bare = Failure{EISDIR};
  ASSERT_FALSE(bare);
  EXPECT_EQ(bare.error().number, EISDIR);
  EXPECT_EQ(bare.error().message, "");
}

}  // namespace
}  // namespace paycalc
