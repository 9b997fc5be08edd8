/*
 * Builds one sample appointment store and its settings for the agenda tests. SampleStore returns
 * the records in a fixed order: the main video record, the dentist, three weekly course dates, the
 * cancelled meeting, the rehearsal and the April appointment. Tests that erase by position rely on
 * that order, for example begin()+1 is the dentist and begin()+5 the meeting. WithHeading takes
 * the records by value and returns a changed copy.
 */
#pragma once

#include <string>
#include <vector>

#include "store/AppointmentRecord.h"
#include "store/SettingsFile.h"

namespace brindle::test {

// A small store, taken on 5 March 2025: the main video record, a timed appointment with every
// option, a weekly series of all-day appointments, a cancelled one, one in the past and one in
// April, with texts in several scripts.
inline std::vector<AppointmentRecord> SampleStore() {
    // One template for the weekly series. Only EventDate changes per copy, so all three share
    // SeriesNumber 7, the same number kSampleSettings gives as LastSeriesNumber.
    AppointmentRecord course{.StartTime = "00:00",
                             .EndTime = "23:59:59",
                             .AllDay = 1,
                             .MemoReminder = 1,
                             .Heading = "Kurs: Deutsch für Anfänger",
                             .Body = "Raum 4, Eingang B",
                             .SeriesNumber = 7};
    std::vector<AppointmentRecord> r;
    // Carries no times or heading, and a date that is no calendar day.
    r.push_back({.VideoFile = "/home/ana/Videos/main video.mp4",
                 .EventDate = "00/00/00",
                 .Body = "Buy milk\nCall Ana — ToDo ✓"});
    // The path and body hold commas, a semicolon and a backslash, which an iCalendar export has to
    // escape.
    r.push_back({.VideoFile = "/home/ana/Videos/dentist, reminder.mp4",
                 .ClipStart = 1.5f,
                 .ClipEnd = 20.25f,
                 .FullScreen = 1,
                 .VideoAspect = 1,
                 .LoopVideo = 1,
                 .StartTime = "09:00",
                 .EndTime = "10:00",
                 .VideoReminder = 1,
                 .MemoReminder = 1,
                 .EventDate = "5/03/2025",
                 .Heading = "Dentist",
                 .Body = "Bring card; ask, about \\ fees"});
    for (const char* date : {"10/03/2025", "17/03/2025", "24/03/2025"}) {
        course.EventDate = date;
        r.push_back(course);
    }
    r.push_back({.StartTime = "14:00",
                 .EndTime = "15:30",
                 .MemoReminder = 1,
                 .EventDate = "12/03/2025",
                 .Cancelled = 1,
                 .Heading = "会議 (会議室 3)",
                 .Body = "議題:\n予算"});
    r.push_back(
        {.StartTime = "18:00", .EndTime = "19:00", .EventDate = "1/03/2025", .Heading = "Πρόβα"});
    // Ten copies of a 27-byte Cyrillic phrase make a 270-byte body.
    std::string longBody;
    for (int i = 0; i < 10; ++i)
        longBody += "Длинный текст, ";
    r.push_back({.StartTime = "08:00",
                 .EndTime = "08:30",
                 .VideoReminder = 1,
                 .EventDate = "20/04/2025",
                 .Heading = "Привет, мир 🎉",
                 .Body = longBody});
    return r;
}

// The records with the heading of the one on `date` replaced.
inline std::vector<AppointmentRecord> WithHeading(std::vector<AppointmentRecord> records,
                                                  const std::string& date,
                                                  const std::string& heading) {
    // Matches the date text exactly, so "05/03/2025" would miss "5/03/2025". Every matching record
    // changes, and with no match the copy comes back unchanged.
    for (AppointmentRecord& r : records) {
        if (r.EventDate == date)
            r.Heading = heading;
    }
    return records;
}

inline const SettingsRecord kSampleSettings{
    .SizeLetter = "L", .LastSeriesNumber = 7, .AutoReturn = 1, .SnoozeMinutes = 10};

}  // namespace brindle::test
