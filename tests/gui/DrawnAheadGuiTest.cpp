#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "gui/GuiApp.h"
#include "qt/artwork/Artwork.h"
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
    // And the windows' outlines are those of the pictures.
    const auto outlines =
        UnpackOutlines(brindle_drawn_ahead,
                       static_cast<std::size_t>(brindle_drawn_ahead_end - brindle_drawn_ahead));
    EXPECT_EQ(outlines.size(), 3u);
    for (const DrawnOutline& o : outlines) {
        const auto it = std::find_if(drawn.begin(), drawn.end(),
                                     [&o](const auto& p) { return p.first == o.picture; });
        ASSERT_NE(it, drawn.end()) << o.picture;
        QRegion built;
        built.setRects(o.rects.data(), static_cast<int>(o.rects.size()));
        EXPECT_EQ(built, OutlineOf(it->second, o.cut)) << o.picture;
        EXPECT_GT(o.rects.size(), 10u) << o.picture;  // a shaped window, not a plain box
    }
}

}  // namespace
}  // namespace brindle::art
