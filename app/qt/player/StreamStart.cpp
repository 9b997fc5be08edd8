#include "qt/player/StreamStart.h"

#include <algorithm>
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
// 00 00 01 xx start code and the 2-byte length), in 90 kHz ticks. With `latest`, the later of it
// and the decoding time stamp: where pictures are reordered, the last one in the file may carry
// only the decoding time of a picture shown after the last stamped one.
std::optional<std::uint64_t> PacketTimeStamp(const std::vector<std::uint8_t>& data, std::size_t at,
                                             bool latest = false) {
    if (at + 3 > data.size()) {
        return std::nullopt;
    }
    std::size_t i = at;
    bool both = false;
    if ((data[at] & 0xC0) == 0x80) {  // MPEG-2 PES header
        if ((data[at + 1] & 0x80) == 0) {
            return std::nullopt;
        }
        both = (data[at + 1] & 0xC0) == 0xC0;
        i = at + 3;
    } else {
        // MPEG-1 header: stuffing, an optional buffer-size field, then the time stamps.
        while (i < data.size() && data[i] == 0xFF) {
            ++i;
        }
        if (i < data.size() && (data[i] & 0xC0) == 0x40) {
            i += 2;
        }
        if (i >= data.size() || (data[i] & 0xE0) != 0x20) {
            return std::nullopt;
        }
        both = (data[i] & 0xF0) == 0x30;
    }
    if (i + 5 > data.size()) {
        return std::nullopt;
    }
    const std::uint64_t shown = ReadTimeStamp(&data[i]);
    if (!latest || !both || i + 10 > data.size()) {
        return shown;
    }
    return std::max(shown, ReadTimeStamp(&data[i + 5]));
}

using Bytes = std::vector<std::uint8_t>;

bool StartCodeAt(const Bytes& data, std::size_t i) {
    return i + 4 <= data.size() && data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1;
}

bool IsAudioOrVideo(std::uint8_t id) {
    return id >= 0xC0 && id <= 0xEF;
}

// Up to kScanBytes of the file from `from` bytes after its start, or before its end when `from`
// is negative.
Bytes ReadPart(const std::string& path, long from) {
    std::ifstream in(path, std::ios::binary);
    Bytes data(kScanBytes);
    if (from < 0) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(std::max<std::streamoff>(0, size - static_cast<std::streamoff>(kScanBytes)));
    }
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return data;
}

// A program stream starts with a pack header.
bool IsProgramStream(const Bytes& head) {
    return StartCodeAt(head, 0) && head[3] == 0xBA;
}

// Where the payload of the PES packet whose header starts at data[at] begins.
std::size_t PayloadStart(const Bytes& data, std::size_t at) {
    if (at < data.size() && (data[at] & 0xC0) == 0x80) {  // MPEG-2 PES header
        return at + 2 < data.size() ? at + 3 + data[at + 2] : data.size();
    }
    std::size_t i = at;
    while (i < data.size() && data[i] == 0xFF) {
        ++i;
    }
    if (i < data.size() && (data[i] & 0xC0) == 0x40) {
        i += 2;
    }
    if (i >= data.size()) {
        return data.size();
    }
    if ((data[i] & 0xF0) == 0x20) {
        return i + 5;
    }
    return (data[i] & 0xF0) == 0x30 ? i + 10 : i + 1;
}

// The length of one picture, from the video's sequence header in `head`; 0 when there is none.
double VideoFramePeriod(const Bytes& head) {
    static constexpr double kRates[] = {0,  24000.0 / 1001, 24, 25, 30000.0 / 1001, 30,
                                        50, 60000.0 / 1001, 60};
    for (std::size_t i = 0; i + 8 <= head.size(); ++i) {
        if (StartCodeAt(head, i) && head[i + 3] == 0xB3) {
            const int code = head[i + 7] & 0x0F;
            return code > 0 && code <= 8 ? 1.0 / kRates[code] : 0.0;
        }
    }
    return 0.0;
}

// The length of one frame of MPEG audio, from the first frame header in the first packet of
// stream `id` in `head`; 0 when there is none.
double AudioFramePeriod(const Bytes& head, std::uint8_t id) {
    static constexpr int kRates[] = {44100, 48000, 32000};
    for (std::size_t i = 0; i + 6 <= head.size(); ++i) {
        if (!StartCodeAt(head, i) || head[i + 3] != id) {
            continue;
        }
        const std::size_t end =
            std::min(head.size(), i + 6 + ((std::size_t{head[i + 4]} << 8) | head[i + 5]));
        for (std::size_t j = PayloadStart(head, i + 6); j + 3 <= end; ++j) {
            if (head[j] != 0xFF || (head[j + 1] & 0xE0) != 0xE0) {
                continue;
            }
            const int version = (head[j + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
            const int layer = (head[j + 1] >> 1) & 3;    // 3: I, 2: II, 1: III
            const int rate = (head[j + 2] >> 2) & 3;
            if (version == 1 || layer == 0 || rate == 3 || (head[j + 2] >> 4) == 15) {
                continue;
            }
            const int samples = layer == 3 ? 384 : layer == 1 && version != 3 ? 576 : 1152;
            const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
            return static_cast<double>(samples) * divisor / kRates[rate];
        }
        return 0.0;
    }
    return 0.0;
}

}  // namespace

double MpegStreamEnd(const std::string& path) {
    const Bytes head = ReadPart(path, 0);
    if (!IsProgramStream(head)) {
        return 0.0;
    }
    const Bytes tail = ReadPart(path, -1);
    // From the first pack header near the end, packet by packet.
    std::size_t i = 0;
    while (i + 4 <= tail.size() && !(StartCodeAt(tail, i) && tail[i + 3] == 0xBA)) {
        ++i;
    }
    std::optional<std::uint64_t> latest;
    std::uint8_t latestId = 0;
    while (StartCodeAt(tail, i) && i + 6 <= tail.size()) {
        const std::uint8_t id = tail[i + 3];
        if (id == 0xBA) {
            const bool mpeg2 = i + 14 <= tail.size() && (tail[i + 4] & 0xC0) == 0x40;
            i += mpeg2 ? 14 + (tail[i + 13] & 7) : 12;
            continue;
        }
        if (id < 0xBB) {
            break;  // the end code, or something that is no packet
        }
        if (IsAudioOrVideo(id)) {
            const auto stamp = PacketTimeStamp(tail, i + 6, true);
            if (stamp && (!latest || *stamp > *latest)) {
                latest = stamp;
                latestId = id;
            }
        }
        i += 6 + ((std::size_t{tail[i + 4]} << 8) | tail[i + 5]);
    }
    if (!latest) {
        return 0.0;
    }
    const double period =
        latestId >= 0xE0 ? VideoFramePeriod(head) : AudioFramePeriod(head, latestId);
    return static_cast<double>(*latest) / 90000.0 + period;
}

double MpegStreamStart(const std::string& path) {
    const Bytes data = ReadPart(path, 0);
    if (!IsProgramStream(data)) {
        return 0.0;
    }
    std::optional<std::uint64_t> earliest;
    int packets = 0;
    for (std::size_t i = 0; i + 6 <= data.size() && packets < kPacketsToScan; ++i) {
        if (!StartCodeAt(data, i) || !IsAudioOrVideo(data[i + 3])) {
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
