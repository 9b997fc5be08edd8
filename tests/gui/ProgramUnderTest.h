#pragma once

#include <QProcess>
#include <QString>
#include <filesystem>

#include "fakes/TempFolder.h"
#include "platform/Bytes.h"

namespace brindle::test {

// The real program, run from a fresh copy of its program folder so that the test's settings and
// appointment files are its own.
class ProgramUnderTest {
  public:
    ProgramUnderTest();
    ~ProgramUnderTest();

    const std::filesystem::path& Folder() const { return folder_.Path(); }
    void WriteFile(const std::string& name, const Bytes& bytes) { folder_.Write(name, bytes); }
    Bytes ReadFile(const std::string& name) const { return folder_.Read(name); }

    void Start();
    // Ends the program the way the desktop does at log-out (SIGTERM) and waits for it.
    void Stop();
    bool WaitForExit(int ms);
    QProcess& Process() { return process_; }

  private:
    TempFolder folder_;
    QProcess process_;
};

// Where the GUI tests leave their screenshots.
std::filesystem::path ScreenshotFolder();

}  // namespace brindle::test
