#include <gtest/gtest.h>

#include <cstddef>

#include "gui/GuiApp.h"
#include "qt/artwork/DrawnAhead.h"

// The table the build put into the program (app/CMakeLists.txt).
extern "C" const unsigned char brindle_drawn_ahead[];
extern "C" const unsigned char brindle_drawn_ahead_end[];

namespace brindle::art {
namespace {

// The program shows the pictures the build drew; they must be, pixel for pixel, the ones the
// artwork code draws on a real display (this test process has no table in use, so it draws).
TEST(DrawnAheadPictures, AreWhatTheArtworkDrawsOnTheDisplay) {
    test::GuiApp();
    const auto built =
        UnpackPictures(brindle_drawn_ahead,
                       static_cast<std::size_t>(brindle_drawn_ahead_end - brindle_drawn_ahead));
    const NamedPictures drawn = AllPictures();
    ASSERT_GT(drawn.size(), 100u);
    EXPECT_EQ(built.size(), drawn.size());
    for (const auto& [name, picture] : drawn) {
        const auto it = built.find(name);
        ASSERT_NE(it, built.end()) << name;
        EXPECT_EQ(it->second.format(), picture.format()) << name;
        EXPECT_TRUE(it->second == picture) << name << " differs";
    }
}

}  // namespace
}  // namespace brindle::art
