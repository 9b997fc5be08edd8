#include "qt/artwork/DrawnAhead.h"

#include <cstdint>
#include <cstring>

#include "qt/artwork/Artwork.h"

namespace brindle::art {
namespace {

constexpr char kMagic[8] = {'B', 'R', 'I', 'N', 'A', 'R', 'T', '1'};
constexpr std::size_t kAlign = 64;

struct Header {
    char magic[8];
    std::uint32_t count;
    std::uint32_t reserved;
};

struct Entry {
    char name[24];
    std::uint32_t format;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerLine;
    std::uint64_t offset;
};
static_assert(sizeof(Header) == 16 && sizeof(Entry) == 48);

std::size_t Aligned(std::size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

std::map<std::string, QImage>& InUse() {
    static std::map<std::string, QImage> table;
    return table;
}

}  // namespace

NamedPictures AllPictures() {
    NamedPictures out;
    auto add = [&out](std::string name, const QImage& picture) {
        if (!picture.isNull())
            out.emplace_back(std::move(name), picture);
    };
    const std::pair<PictureList, int> lists[] = {{PictureList::LeftDays, 7},
                                                 {PictureList::BotDays, 7},
                                                 {PictureList::RightDays, 7},
                                                 {PictureList::Month, 12},
                                                 {PictureList::Year, 10}};
    for (char size : {'L', 'M', 'S'}) {
        add(PictureName(size, "Background"), Background(size));
        for (const auto& [list, count] : lists) {
            for (int k = 1; k <= count; ++k)
                add(PictureName(size, ListName(list), k), ListPicture(size, list, k));
        }
        for (int n = 1; n <= 3; ++n)
            add(PictureName(size, "Cover", n), Cover(size, n));
        for (int n = 1; n <= 2; ++n)
            add(PictureName(size, "Decoration", n), Decoration(size, n));
        add(PictureName(size, "Preferences"), PreferencesPicture(size));
    }
    add("DayIndicator", DayIndicator());
    add("SelectCursor", SelectCursorPixmap().toImage());
    for (int side : kIconSides)
        add("Icon" + std::to_string(side), IconImage(side));
    return out;
}

QByteArray PackPictures(const NamedPictures& pictures) {
    std::size_t at = Aligned(sizeof(Header) + pictures.size() * sizeof(Entry));
    std::vector<Entry> entries;
    for (const auto& [name, picture] : pictures) {
        Entry e{};
        std::strncpy(e.name, name.c_str(), sizeof(e.name) - 1);
        e.format = static_cast<std::uint32_t>(picture.format());
        e.width = static_cast<std::uint32_t>(picture.width());
        e.height = static_cast<std::uint32_t>(picture.height());
        e.bytesPerLine = static_cast<std::uint32_t>(picture.bytesPerLine());
        e.offset = at;
        at = Aligned(at + static_cast<std::size_t>(picture.sizeInBytes()));
        entries.push_back(e);
    }
    QByteArray out(static_cast<qsizetype>(at), '\0');
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.count = static_cast<std::uint32_t>(entries.size());
    std::memcpy(out.data(), &h, sizeof(h));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(out.data() + sizeof(Header) + i * sizeof(Entry), &entries[i], sizeof(Entry));
        const QImage& picture = pictures[i].second;
        std::memcpy(out.data() + entries[i].offset, picture.constBits(),
                    static_cast<std::size_t>(picture.sizeInBytes()));
    }
    return out;
}

std::map<std::string, QImage> UnpackPictures(const unsigned char* data, std::size_t size) {
    std::map<std::string, QImage> out;
    Header h{};
    if (!data || size < sizeof(Header))
        return out;
    std::memcpy(&h, data, sizeof(h));
    if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0 ||
        h.count > (size - sizeof(Header)) / sizeof(Entry))
        return out;
    for (std::uint32_t i = 0; i < h.count; ++i) {
        Entry e{};
        std::memcpy(&e, data + sizeof(Header) + i * sizeof(Entry), sizeof(e));
        const std::uint64_t bytes = std::uint64_t{e.bytesPerLine} * e.height;
        const auto format = static_cast<QImage::Format>(e.format);
        if (e.name[sizeof(e.name) - 1] != '\0' || e.offset % kAlign != 0 || e.offset > size ||
            bytes > size - e.offset || e.width == 0 || e.height == 0 || e.format == 0 ||
            e.format >= QImage::NImageFormats ||
            e.bytesPerLine <
                (std::uint64_t{e.width} * QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8)
            return {};
        out[e.name] = QImage(data + e.offset, static_cast<int>(e.width), static_cast<int>(e.height),
                             static_cast<qsizetype>(e.bytesPerLine), format);
    }
    return out;
}

void UseDrawnAhead(const unsigned char* data, std::size_t size) {
    InUse() = UnpackPictures(data, size);
}

const QImage* DrawnAhead(const std::string& name) {
    const auto& table = InUse();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace brindle::art
