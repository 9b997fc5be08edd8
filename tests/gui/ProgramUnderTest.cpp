/*
 * Runs the program from a private copy of the build folder. The constructor copies it, skipping
 * data files and names beginning "Brindle.". Start launches the copied executable. Stop, which the
 * destructor also calls, asks the program to end before forcing it.
 */
#include "gui/ProgramUnderTest.h"

namespace brindle::test {

ProgramUnderTest::ProgramUnderTest() {
    namespace fs = std::filesystem;
    // Everything the build ships, but nothing of earlier runs.
    for (const auto& entry : fs::directory_iterator(BRINDLE_BIN_DIR)) {
        const auto name = entry.path().filename().string();
        // rfind at position 0 matches only a prefix.
        if (name == "VOD.amc" || name == "Details.amc" || name.rfind("Brindle.", 0) == 0)
            continue;  // data files, and the lock or save marker of a program run there
        fs::copy(entry.path(), folder_.Path() / name,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

ProgramUnderTest::~ProgramUnderTest() {
    Stop();
}

void ProgramUnderTest::Start() {
    process_.start(QString::fromStdString((folder_.Path() / "brindle").string()), {});
    process_.waitForStarted(5000);
}

void ProgramUnderTest::Stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // Five seconds for a graceful end, then a kill, with two more seconds to reap it.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

bool ProgramUnderTest::WaitForExit(int ms) {
    // A process that has already stopped counts as exited, because waitForFinished returns false
    // when nothing is running.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
}

std::filesystem::path ScreenshotFolder() {
    const auto dir = std::filesystem::path(BRINDLE_BIN_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace brindle::test
