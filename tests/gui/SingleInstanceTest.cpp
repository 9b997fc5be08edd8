#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>

#include "gui/ProgramUnderTest.h"
#include "gui/XProbe.h"

namespace brindle::test {
namespace {

constexpr int kStartMs = 15000;

TEST(OneProgramPerFolder, ASecondStartLeavesTheFirstAloneAndAKilledOneDoesNotBlock) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    ProgramUnderTest first;
    first.Start();
    ASSERT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));
    const QString program = QString::fromStdString((first.Folder() / "brindle").string());

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(kStartMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.Process().state(), QProcess::Running);
    EXPECT_TRUE(x.FindByRole(QStringLiteral("LargeForm")));

    // A program killed outright leaves its lock behind; the next start runs all the same.
    ::kill(static_cast<pid_t>(first.Process().processId()), SIGKILL);
    ASSERT_TRUE(first.WaitForExit(5000));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("LargeForm"), 5000));
    QProcess third;
    third.setProcessChannelMode(QProcess::ForwardedChannels);
    third.start(program, {});
    ASSERT_TRUE(third.waitForStarted(5000));
    EXPECT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));
    EXPECT_EQ(third.state(), QProcess::Running);
    third.terminate();
    third.waitForFinished(5000);
}

}  // namespace
}  // namespace brindle::test
