#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "calendar/CalendarDesign.h"
#include "qt/artwork/Artwork.h"
#include "qt/artwork/DrawnAhead.h"

namespace brindle::art {
namespace {

QImage Filled(int w, int h, QImage::Format format, QRgb colour) {
    QImage img(w, h, format);
    img.fill(colour);
    return img;
}

// The application object comes from QtTestApp.cpp.
TEST(DrawnAhead, ATableGivesBackItsPicturesAndTheProgramShowsThem) {
    const NamedPictures pictures = {
        {"L.Background", Filled(730, 600, QImage::Format_RGB32, 0xFF112233)},
        {"M.Year.3", Filled(7, 3, QImage::Format_ARGB32_Premultiplied, 0x80402010)},
        {"Icon16", Filled(16, 16, QImage::Format_ARGB32, 0xFFFFFFFF)}};
    // An outline that no scan of the plain background gives, so that only the table can give it.
    const std::vector<QRect> rects = {QRect(10, 0, 700, 1), QRect(0, 1, 730, 599)};
    const DrawnOutlines outlines = {{"L.Background", kWindowMaskColor, rects}};
    // Aligned as the program's own table is, so that the images can use the bytes in place.
    const QByteArray packed = PackPictures(pictures, outlines);
    std::vector<std::uint64_t> store((packed.size() + 7) / 8);
    std::memcpy(store.data(), packed.constData(), packed.size());
    const auto* data = reinterpret_cast<const unsigned char*>(store.data());

    const auto table = UnpackPictures(data, packed.size());
    ASSERT_EQ(table.size(), pictures.size());
    for (const auto& [name, picture] : pictures) {
        ASSERT_TRUE(table.count(name)) << name;
        EXPECT_TRUE(table.at(name) == picture) << name;
        EXPECT_EQ(table.at(name).format(), picture.format()) << name;
    }

    const DrawnOutlines read = UnpackOutlines(data, packed.size());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].picture, "L.Background");
    EXPECT_EQ(read[0].cut, kWindowMaskColor);
    EXPECT_EQ(read[0].rects, rects);

    UseDrawnAhead(data, packed.size());
    EXPECT_TRUE(Background('L') == pictures[0].second);
    // The window's outline comes from the table, for the table's picture and colour only.
    QRegion expected;
    expected.setRects(rects.data(), static_cast<int>(rects.size()));
    EXPECT_EQ(OutlineOf(Background('L'), kWindowMaskColor), expected);
    EXPECT_EQ(OutlineOf(Background('L'), 0x000000), QRegion(0, 0, 730, 600));
    EXPECT_EQ(OutlineOf(pictures[0].second.copy(), kWindowMaskColor), QRegion(0, 0, 730, 600));
    EXPECT_TRUE(ListPicture('M', PictureList::Year, 3) == pictures[1].second);
    EXPECT_EQ(IconImage(16).pixel(3, 3), 0xFFFFFFFFu);
    // What the table does not hold is drawn: the medium background has its own size.
    EXPECT_EQ(Background('M').size(),
              QSize(DesignFor('M').Window.Width, DesignFor('M').Window.Height));
    UseDrawnAhead(nullptr, 0);
    EXPECT_FALSE(Background('L') == pictures[0].second);
}

TEST(DrawnAhead, ADamagedTableGivesNoPictures) {
    const QByteArray good = PackPictures({{"L.Cover.1", Filled(5, 4, QImage::Format_RGB32, 0)}});
    std::vector<std::uint64_t> store((good.size() + 7) / 8 + 8);
    auto* data = reinterpret_cast<unsigned char*>(store.data());
    const struct {
        const char* what;
        std::size_t size;
        std::size_t at;  // the byte changed, or 0 for none
        unsigned char value;
    } cases[] = {
        {"cut short in the pixels", 64 + 5 * 4 * 4 - 1, 0, 0},  // they start at 64
        {"cut short in the header", 10, 0, 0},
        {"another layout", static_cast<std::size_t>(good.size()), 7, '9'},
        {"a picture beyond the end", static_cast<std::size_t>(good.size()), 16 + 40 + 3, 0x7F},
        {"a line shorter than its pixels", static_cast<std::size_t>(good.size()), 16 + 36, 1},
        {"an unknown pixel format", static_cast<std::size_t>(good.size()), 16 + 24, 0xEE},
    };
    for (const auto& c : cases) {
        std::memcpy(data, good.constData(), good.size());
        if (c.at)
            data[c.at] = c.value;
        EXPECT_TRUE(UnpackPictures(data, c.size).empty()) << c.what;
    }
    // An outline's rectangles must lie inside the table too.
    const QByteArray outlined = PackPictures({}, {{"L.Background", 0xFFFFFF, {QRect(1, 2, 3, 4)}}});
    std::memcpy(data, outlined.constData(), outlined.size());
    EXPECT_EQ(UnpackOutlines(data, outlined.size()).size(), 1u);
    EXPECT_TRUE(UnpackOutlines(data, outlined.size() - 49).empty());  // rectangles at 64
    std::memcpy(data, good.constData(), good.size());
    EXPECT_EQ(UnpackPictures(data, good.size()).size(), 1u);
}

}  // namespace
}  // namespace brindle::art
