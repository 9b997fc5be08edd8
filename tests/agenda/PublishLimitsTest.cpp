// publish ends, whatever the server does: an overall time limit and a cap on an answer's size,
// against servers on 127.0.0.1 that dribble an answer or send one without end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "agenda/DavServer.h"
#include "agenda/SampleStore.h"

namespace brindle {
namespace {

using namespace std::chrono;
using test::FreePort;
using test::RunAgenda;
using test::RunResult;
using test::StartedProgram;
using test::TempFolder;

TEST(PublishLimits, ADribblingOrEndlessServerEndsThePublishWithItsOwnStatus) {
    struct Row {
        const char* mode;
        const char* timeout;
        int status;
        const char* says;
        seconds within;
    };
    // The dribbling server gets a 2 second limit and must end with status 10 in under 10 seconds.
    // The endless one gets 60 seconds, so only the 16 MB cap can stop it, with status 11 within 20
    // seconds.
    const Row rows[] = {
        {"dribble", "2", 10, "did not end within 2 seconds", 10s},
        {"endless", "60", 11, "is larger than 16 MB", 20s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        TempFolder store;
        test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
        const int port = FreePort();
        StartedProgram server({BRINDLE_PYTHON, BRINDLE_AGENDA_TEST_DIR "/hostile_http.py",
                               std::to_string(port), row.mode});
        // Waits up to 200 × 25 ms = 5 seconds for the server's first output, so publish never
        // starts before the port is bound.
        for (int i = 0; i < 200 && server.OutSoFar().empty(); ++i)
            std::this_thread::sleep_for(25ms);
        // Anything other than exactly "listening\n" fails the row and shows the server's stderr.
        ASSERT_EQ(server.OutSoFar(), "listening\n") << server.ErrSoFar();
        const auto start = steady_clock::now();
        const RunResult r =
            RunAgenda(store.Path(), {"--timeout", row.timeout, "publish",
                                     "http://127.0.0.1:" + std::to_string(port) + "/cal/"});
        // Only the publish itself is timed, not the server's start-up.
        EXPECT_LT(steady_clock::now() - start, row.within);
        EXPECT_EQ(r.Status, row.status) << r.Err;
        EXPECT_NE(r.Err.find(row.says), std::string::npos) << r.Err;
        server.Stop();
    }
}

}  // namespace
}  // namespace brindle
