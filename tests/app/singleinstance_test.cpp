// Who becomes the widget, decided in one process: each claim opens the
// lock file anew, so two claims here contend for it as two processes do.
#include "app/singleinstance.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace nimbora;
using namespace std::chrono_literals;

namespace {

class ClaimTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString lockPath() const { return dir.filePath(QStringLiteral("Kordex/Nimbora2.lock")); }

    // No widget window anywhere; records what it was asked.
    int searches = 0;
    std::optional<unsigned long> broughtForward;
    RunningWidget noWindow()
    {
        return {[this] {
                    ++searches;
                    return 0UL;
                },
                [this](unsigned long w) { broughtForward = w; }};
    }
};

TEST_F(ClaimTest, TheFirstStartTakesTheLockAndASecondCannot)
{
    ASSERT_TRUE(dir.isValid());
    const StartClaim first = claimWidget(lockPath(), noWindow(), 0ms);
    EXPECT_TRUE(first.becomeWidget);
    EXPECT_NE(first.lock, nullptr);

    const StartClaim second = claimWidget(lockPath(), noWindow(), 0ms);
    EXPECT_FALSE(second.becomeWidget) << "two widgets from one lock";
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_FALSE(broughtForward);
}

TEST_F(ClaimTest, AStartWaitingOnTheLockHandsOverToTheWindowThatAppears)
{
    const StartClaim holder = claimWidget(lockPath(), noWindow(), 0ms);
    ASSERT_TRUE(holder.becomeWidget);

    int asked = 0;
    std::optional<unsigned long> forward;
    const RunningWidget windowLater{[&] { return ++asked < 3 ? 0UL : 0x2a00001UL; },
                                    [&](unsigned long w) { forward = w; }};
    const StartClaim waiter = claimWidget(lockPath(), windowLater, 5s);
    EXPECT_FALSE(waiter.becomeWidget);
    EXPECT_EQ(forward, 0x2a00001UL);
}

TEST_F(ClaimTest, TheLockIsFreeAgainOnceItsHolderLetsGo)
{
    std::optional<StartClaim> holder = claimWidget(lockPath(), noWindow(), 0ms);
    ASSERT_TRUE(holder->becomeWidget);

    // The holder ends while the second start is waiting: its next try
    // takes the lock.
    int asked = 0;
    const RunningWidget holderEnds{[&] {
                                       if (++asked == 2)
                                           holder.reset();
                                       return 0UL;
                                   },
                                   [](unsigned long) {}};
    const StartClaim next = claimWidget(lockPath(), holderEnds, 5s);
    EXPECT_TRUE(next.becomeWidget);
    EXPECT_NE(next.lock, nullptr);
    EXPECT_GE(asked, 2);
}

TEST_F(ClaimTest, AFolderThatTakesNoLockLeavesTheDecisionToTheSearch)
{
    // /proc takes no new files: no lock, and no window found either.
    const StartClaim claim = claimWidget(QStringLiteral("/proc/nimbora-test/Nimbora2.lock"), noWindow(), 0ms);
    EXPECT_TRUE(claim.becomeWidget);
    EXPECT_EQ(claim.lock, nullptr);
    EXPECT_EQ(searches, 1);
}

} // namespace
