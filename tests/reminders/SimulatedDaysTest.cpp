// Several days of the real tick, second by second, under a clock set by hand: every reminder
// that is due fires once, at the start of its window, and nothing fires outside one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reminders/ReminderFixture.h"

namespace brindle {
namespace {

using Strings = std::vector<std::string>;

std::string Stamp(const LocalDateTime& now, const char* what) {
    const long s = static_cast<long>(now.TimeOfDay.count());
    char text[96];
    std::snprintf(text, sizeof text, "%d %02ld:%02ld:%02ld %s", now.Day(), s / 3600, s / 60 % 60,
                  s % 60, what);
    return text;
}

struct SimulatedDays : test::ReminderFixture {};

TEST_F(SimulatedDays, EveryDueReminderFiresOncePerWindowAndNoneOutsideIt) {
    program.Settings.SnoozeMinutes = 0;
    Add(10, "09:00", "09:30", true, true, "Video and memo");
    Add(11, "08:00", "08:10", false, true, "Hidden by the later one");
    Add(11, "14:00", "14:05", true, false, "Video only");
    Add(12, "10:00", "11:00", true, true, "Cancelled").Cancelled = 1;
    Add(13, "00:00", "23:59:59", false, true, "All day");
    Add(14, "18:30", "18:31", true, false, "One minute");
    Add(15, "20:00", "19:00", true, true, "Ends before it starts");
    At(0, 0, 0);
    Store();

    Strings log;
    bool playing = false;
    int plays = 0;
    for (long second = 0; second < 6L * 24 * 60 * 60; ++second) {
        if (second > 0)
            t.clock.Advance(std::chrono::seconds{1});
        // The user clicks a memo a second after it shows.
        if (MemoShown())
            OnMemoClick(program);
        Tick();
        const LocalDateTime now = t.clock.Now();
        if (Plays() != plays) {
            plays = Plays();
            log.push_back(Stamp(now, "play"));
        }
        if (MemoShown())
            log.push_back(Stamp(now, "memo"));
        if (playing && !program.Player.PlayerPlaying)
            log.push_back(Stamp(now, "stop"));
        playing = program.Player.PlayerPlaying;
    }
    EXPECT_EQ(log, (Strings{"10 09:00:00 play", "10 09:00:00 memo", "10 09:30:00 stop",
                            "11 14:00:00 play", "11 14:05:00 stop", "13 00:00:00 memo",
                            "14 18:30:00 play", "14 18:31:00 stop"}));
    EXPECT_TRUE(t.desktop.YesNoQuestions.empty());
    EXPECT_TRUE(t.desktop.Messages.empty());
}

}  // namespace
}  // namespace brindle
