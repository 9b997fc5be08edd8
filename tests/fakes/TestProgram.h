#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "events/Program.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "fakes/TempFolder.h"

namespace brindle::test {

// A Program around fakes, with its program folder in a fresh temporary folder.
struct TestProgram {
    TempFolder folder;
    FakeClock clock;
    FakeDesktop desktop;
    Program program{folder.Path(), clock, desktop};
};

}  // namespace brindle::test
