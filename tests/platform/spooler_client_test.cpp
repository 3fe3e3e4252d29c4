// The spooler's clients as they misbehave: one that never answers is ended at the
// time limit with what it started, one that never stops talking is cut off, and a
// complaint that ends a client by itself is still read.
#include "platform/printer/spooler_client.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "support/scratch_folder.h"
#include "support/stand_in_spooler.h"

namespace paycalc {
namespace {

TEST(SpoolerClient, EndsAClientThatDoesNotAnswerOrTalksWithoutEnd) {
  testing::ScratchFolder folder("spooler-client");
  const std::string pidFile = folder.Path("client.pid");
  const struct {
    std::string body;
    bool question;
    int error;
  } cases[] = {
      {testing::HangingClient(pidFile, true), true, ETIMEDOUT},
      {testing::HangingClient(pidFile, true), false, ETIMEDOUT},
      {testing::EndlessClient(), true, EMSGSIZE},
      {"echo 'scheduler is running'\nexit 1\n", true, EIO},
  };
  for (const auto& c : cases) {
    const SpoolerClients clients = testing::StandInSpooler(folder.Folder(), "", c.body);
    std::string answer = "before";
    const auto start = std::chrono::steady_clock::now();
    const int error = RunSpoolerClient({clients.query}, -1, c.question ? &answer : nullptr, 2000);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error, c.error) << c.body;
    // Generous: the limit is two seconds, a hang would be a minute.
    EXPECT_LT(took, std::chrono::seconds(10)) << c.body;
    if (c.question) {
      EXPECT_EQ(answer, c.error == EIO ? "scheduler is running\n" : "") << c.body;
    }
    if (c.error == ETIMEDOUT) {
      EXPECT_TRUE(testing::ProcessesEndSoon(pidFile)) << "the client and its child are ended";
    }
    std::remove(pidFile.c_str());
  }
}

}  // namespace
}  // namespace paycalc
