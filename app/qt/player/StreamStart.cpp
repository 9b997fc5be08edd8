#include "qt/player/StreamStart.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace brindle::qt {
namespace {

constexpr std::size_t kScanBytes = 256 * 1024;
constexpr int kPacketsToScan = 32;  // enough to see past reordered (B-) frames

std::uint64_t ReadTimeStamp(const std::uint8_t* p) {
    return (std::uint64_t{p[0] & 0x0Eu} << 29) | (std::uint64_t{p[1]} << 22) |
           (std::uint64_t{p[2] & 0xFEu} << 14) | (std::uint64_t{p[3]} << 7) | (p[4] >> 1);
}

// The presentation time stamp of the PES packet whose header starts at data[at] (after the
// 00 00 01 xx start code and the 2-byte length), in 90 kHz ticks.
std::optional<std::uint64_t> PacketTimeStamp(const std::vector<std::uint8_t>& data,
                                             std::size_t at) {
    if (at + 3 > data.size()) {
        return std::nullopt;
    }
    if ((data[at] & 0xC0) == 0x80) {  // MPEG-2 PES header
        if ((data[at + 1] & 0x80) == 0 || at + 8 > data.size()) {
            return std::nullopt;
        }
        return ReadTimeStamp(&data[at + 3]);
    }
    // MPEG-1 header: stuffing, an optional buffer-size field, then the time stamps.
    std::size_t i = at;
    while (i < data.size() && data[i] == 0xFF) {
        ++i;
    }
    if (i < data.size() && (data[i] & 0xC0) == 0x40) {
        i += 2;
    }
    if (i + 5 > data.size() || (data[i] & 0xE0) != 0x20) {
        return std::nullopt;
    }
    return ReadTimeStamp(&data[i]);
}

}  // namespace

double MpegStreamStart(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> data(kScanBytes);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(in.gcount()));
    // A program stream starts with a pack header.
    if (data.size() < 4 || data[0] != 0 || data[1] != 0 || data[2] != 1 || data[3] != 0xBA) {
        return 0.0;
    }
    std::optional<std::uint64_t> earliest;
    int packets = 0;
    for (std::size_t i = 0; i + 6 <= data.size() && packets < kPacketsToScan; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1) {
            continue;
        }
        const std::uint8_t id = data[i + 3];
        const bool audioOrVideo = id >= 0xC0 && id <= 0xEF;
        if (!audioOrVideo) {
            continue;
        }
        ++packets;
        const auto stamp = PacketTimeStamp(data, i + 6);
        if (stamp && (!earliest || *stamp < *earliest)) {
            earliest = stamp;
        }
        const std::size_t length = (std::size_t{data[i + 4]} << 8) | data[i + 5];
        i += 5 + length;
    }
    return earliest ? static_cast<double>(*earliest) / 90000.0 : 0.0;
}

}  // namespace brindle::qt
