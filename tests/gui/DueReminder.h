#pragma once

// Shared by the tests of a reminder in the real program: a clip to play and the program folder's
// files holding one appointment due soon.

#include <gtest/gtest.h>

#include <QDateTime>
#include <cstdlib>
#include <string>

#include "gui/ProgramUnderTest.h"
#include "store/AppointmentFile.h"
#include "store/DateText.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

namespace brindle::test {

// Writes a 20-second clip at `path` whose every frame differs from the one before.
inline void MakeChangingClip(const std::string& path) {
    const std::string line =
        "ffmpeg -loglevel error -y -f lavfi -i "
        "testsrc=size=640x480:rate=25:duration=20,hue=H=2*PI*t -c:v mpeg4 -q:v 5 '" +
        path + "'";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// One appointment, `heading`, from `due` for ten minutes, reminded by the memo.
inline AppointmentRecord DueMemo(const QDateTime& due, const std::string& heading) {
    AppointmentRecord r;
    r.EventDate = MakeDateText(due.date().day(), due.date().month(), due.date().year());
    r.StartTime = due.time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    r.EndTime = due.addSecs(600).time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    r.MemoReminder = 1;
    r.Heading = EncodeText(ScramblingKeys{}.TextKey, heading);
    return r;
}

// Gives `program` the one appointment `r`, watched by a large window with delayed reminders on.
inline void WriteOnlyAppointment(ProgramUnderTest& program, const AppointmentRecord& r) {
    program.WriteFile("VOD.amc", EncodeSettings(SettingsRecord{"L", 1, 0, 1, 10}));
    program.WriteFile("Details.amc", EncodeAppointmentFile({r, AppointmentRecord{}}));
}

// Gives `program` one appointment, `heading`, from `due` for ten minutes, reminded by the memo
// and by `clip` looping in the large window.
inline void WriteDueReminder(ProgramUnderTest& program, const QDateTime& due,
                             const std::string& clip, const std::string& heading) {
    AppointmentRecord r = DueMemo(due, heading);
    r.VideoReminder = 1;
    r.VideoFile = EncodeText(ScramblingKeys{}.PathKey, clip);
    r.ClipEnd = 20;
    r.LoopVideo = 1;
    r.VideoAspect = 1;
    WriteOnlyAppointment(program, r);
}

}  // namespace brindle::test
