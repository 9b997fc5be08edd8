/*
 * Packs named images and precomputed outline rectangles into one flat byte table, reads such a
 * table back, and keeps one table in use for lookups by name. The layout is a 16-byte header
 * holding a magic tag and an entry count, then a 48-byte entry per item, then each item's raw
 * bytes at a 64-byte-aligned offset. ReadTable checks every entry before handing it to a callback,
 * and both unpack functions drop everything when any check fails. Outlines are matched to pictures
 * by their shared pixel buffers, and their regions are built once, on first request.
 */
#include "qt/artwork/DrawnAhead.h"

#include <cstdint>
#include <cstring>

namespace brindle::art {
namespace {

constexpr char kMagic[8] = {'B', 'R', 'I', 'N', 'A', 'R', 'T', '1'};
// Every item's bytes start on a multiple of this, and the reader rejects any offset that does not.
constexpr std::size_t kAlign = 64;
// An outline's entry: this in place of a pixel format, the count of rectangles as its width,
// the cut colour as its height; each rectangle is four 32-bit numbers (left, top, width, height).
constexpr std::uint32_t kOutlineFormat = 0x4C54554F;
// Four 32-bit numbers per rectangle.
constexpr std::uint32_t kRectBytes = 16;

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
// The byte layout depends on these exact sizes with no padding; packing and reading share the
// structs.
static_assert(sizeof(Header) == 16 && sizeof(Entry) == 48);

std::size_t Aligned(std::size_t n) {
    // Rounds up to the next multiple of 64: 208 becomes 256, and 256 stays 256.
    return (n + kAlign - 1) / kAlign * kAlign;
}

struct Table {
    std::map<std::string, QImage> pictures;
    DrawnOutlines outlines;
    // Keyed by the outline's index in outlines; std::map nodes do not move, so pointers into it
    // stay valid until the table is replaced.
    std::map<std::size_t, QRegion> regions;  // of the outlines asked for, by their place
};

Table& InUse() {
    // Empty until UseDrawnAhead fills it, so until then every lookup misses and everything is
    // painted.
    static Table table;
    return table;
}

// Calls `picture` or `outline` for each entry of a table, with the entry and its bytes. False
// for a table that is cut short, damaged or of another layout.
template <typename OnPicture, typename OnOutline>
bool ReadTable(const unsigned char* data, std::size_t size, OnPicture picture, OnOutline outline) {
    Header h{};
    if (!data || size < sizeof(Header))
        return false;
    std::memcpy(&h, data, sizeof(h));
    // The count is bounded by how many entries fit after the header, so reading the entry array
    // never passes the end.
    if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0 ||
        h.count > (size - sizeof(Header)) / sizeof(Entry))
        return false;
    for (std::uint32_t i = 0; i < h.count; ++i) {
        Entry e{};
        std::memcpy(&e, data + sizeof(Header) + i * sizeof(Entry), sizeof(e));
        // A zero in the last name byte lets the name be read as a C string; an offset no larger
        // than size keeps the size - offset subtractions below from wrapping.
        if (e.name[sizeof(e.name) - 1] != '\0' || e.offset % kAlign != 0 || e.offset > size)
            return false;
        if (e.format == kOutlineFormat) {
            // The rectangles must fit in the bytes after the offset, and the cut colour stored in
            // height must fit in 24 bits.
            if (std::uint64_t{e.width} * kRectBytes > size - e.offset || e.height > 0xFFFFFF)
                return false;
            outline(e, data + e.offset);
            continue;
        }
        const std::uint64_t bytes = std::uint64_t{e.bytesPerLine} * e.height;
        const auto format = static_cast<QImage::Format>(e.format);
        // Rejects empty images, format 0 (Qt's invalid format), unknown formats, and a stride
        // shorter than the width times bits per pixel rounded up to bytes; example: width 38 at 32
        // bits needs at least 152 bytes per line.
        if (bytes > size - e.offset || e.width == 0 || e.height == 0 || e.format == 0 ||
            e.format >= QImage::NImageFormats ||
            e.bytesPerLine <
                (std::uint64_t{e.width} * QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8)
            return false;
        picture(e, data + e.offset);
    }
    return true;
}

}  // namespace

QByteArray PackPictures(const NamedPictures& pictures, const DrawnOutlines& outlines) {
    // The entries follow the header, and the first item's bytes start at the next 64-byte
    // boundary: three pictures and one outline take 16 + 4 * 48 = 208 bytes, so the first offset
    // is 256.
    std::size_t at = Aligned(sizeof(Header) + (pictures.size() + outlines.size()) * sizeof(Entry));
    std::vector<Entry> entries;
    for (const auto& [name, picture] : pictures) {
        Entry e{};
        // The entry is zeroed and at most 23 bytes are copied, so the last name byte stays zero as
        // ReadTable requires; longer names are cut short.
        std::strncpy(e.name, name.c_str(), sizeof(e.name) - 1);
        e.format = static_cast<std::uint32_t>(picture.format());
        e.width = static_cast<std::uint32_t>(picture.width());
        e.height = static_cast<std::uint32_t>(picture.height());
        e.bytesPerLine = static_cast<std::uint32_t>(picture.bytesPerLine());
        e.offset = at;
        // Example: a 100 x 10 ARGB32 picture of 4000 bytes placed at 256 ends at 4256, so the next
        // item starts at 4288.
        at = Aligned(at + static_cast<std::size_t>(picture.sizeInBytes()));
        entries.push_back(e);
    }
    for (const DrawnOutline& o : outlines) {
        Entry e{};
        std::strncpy(e.name, o.picture.c_str(), sizeof(e.name) - 1);
        e.format = kOutlineFormat;
        e.width = static_cast<std::uint32_t>(o.rects.size());
        e.height = o.cut & 0xFFFFFF;
        e.bytesPerLine = kRectBytes;
        e.offset = at;
        at = Aligned(at + o.rects.size() * kRectBytes);
        entries.push_back(e);
    }
    // Zero-filled, so the gaps left by alignment hold zeros.
    QByteArray out(static_cast<qsizetype>(at), '\0');
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.count = static_cast<std::uint32_t>(entries.size());
    std::memcpy(out.data(), &h, sizeof(h));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(out.data() + sizeof(Header) + i * sizeof(Entry), &entries[i], sizeof(Entry));
        // Entries hold all pictures first and then all outlines, so an index i past the pictures
        // is outline i - pictures.size().
        if (i < pictures.size()) {
            const QImage& picture = pictures[i].second;
            std::memcpy(out.data() + entries[i].offset, picture.constBits(),
                        static_cast<std::size_t>(picture.sizeInBytes()));
            continue;
        }
        char* to = out.data() + entries[i].offset;
        for (const QRect& r : outlines[i - pictures.size()].rects) {
            // Stored in the machine's own byte order, the same way the reader copies them back.
            const std::int32_t v[4] = {r.x(), r.y(), r.width(), r.height()};
            std::memcpy(to, v, sizeof(v));
            to += sizeof(v);
        }
    }
    return out;
}

std::map<std::string, QImage> UnpackPictures(const unsigned char* data, std::size_t size) {
    std::map<std::string, QImage> out;
    const bool whole = ReadTable(
        data, size,
        [&out](const Entry& e, const unsigned char* pixels) {
            // The image reads the table's bytes in place without copying; a later entry with the
            // same name replaces an earlier one.
            out[e.name] = QImage(pixels, static_cast<int>(e.width), static_cast<int>(e.height),
                                 static_cast<qsizetype>(e.bytesPerLine),
                                 static_cast<QImage::Format>(e.format));
        },
        [](const Entry&, const unsigned char*) {});
    // Pictures read before a failing entry are thrown away too.
    return whole ? out : std::map<std::string, QImage>{};
}

DrawnOutlines UnpackOutlines(const unsigned char* data, std::size_t size) {
    DrawnOutlines out;
    const bool whole = ReadTable(
        data, size, [](const Entry&, const unsigned char*) {},
        [&out](const Entry& e, const unsigned char* bytes) {
            // The cut colour comes back out of the height field.
            DrawnOutline o{e.name, e.height, {}};
            o.rects.reserve(e.width);
            for (std::uint32_t i = 0; i < e.width; ++i) {
                std::int32_t v[4];
                std::memcpy(v, bytes + i * kRectBytes, sizeof(v));
                o.rects.emplace_back(v[0], v[1], v[2], v[3]);
            }
            out.push_back(std::move(o));
        });
    return whole ? out : DrawnOutlines{};
}

void UseDrawnAhead(const unsigned char* data, std::size_t size) {
    // The table is read twice, once for each kind. Cached regions of the old table go with it, so
    // any image or region pointer handed out from the previous table must not be used after this.
    InUse() = Table{UnpackPictures(data, size), UnpackOutlines(data, size), {}};
}

const QImage* DrawnAhead(const std::string& name) {
    const auto& pictures = InUse().pictures;
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : &it->second;
}

const QRegion* DrawnAheadOutline(const QImage& picture, QRgb cut) {
    Table& table = InUse();
    for (std::size_t i = 0; i < table.outlines.size(); ++i) {
        const DrawnOutline& o = table.outlines[i];
        const auto it = table.pictures.find(o.picture);
        // Matches only when the colours agree in their low 24 bits and picture shares both its
        // pixel buffer and its size with the table's image of that name; an equal picture painted
        // separately does not match.
        if (o.cut != (cut & 0xFFFFFF) || it == table.pictures.end() ||
            it->second.constBits() != picture.constBits() || it->second.size() != picture.size())
            continue;
        // The region is built from the rectangles on the first request and reused afterwards.
        auto [place, made] = table.regions.try_emplace(i);
        if (made)
            place->second.setRects(o.rects.data(), static_cast<int>(o.rects.size()));
        return &place->second;
    }
    return nullptr;
}

}  // namespace brindle::art
