// Where an MPEG program stream's first frame lies: hand-made streams for the header layouts, and
// real files made by ffmpeg when it is installed.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "qt/FfProbe.h"
#include "qt/player/StreamStart.h"

namespace brindle::qt {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kTicks = 90000;  // time stamps count 90 kHz ticks

const Bytes kPackHeader = {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04,
                           0x00, 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8};

// A 33-bit time stamp in its 5-byte form, with the '0010' (PTS only) prefix.
Bytes Stamp(std::uint64_t t) {
    return {static_cast<std::uint8_t>(0x21 | ((t >> 29) & 0x0E)),
            static_cast<std::uint8_t>(t >> 22), static_cast<std::uint8_t>(((t >> 14) & 0xFE) | 1),
            static_cast<std::uint8_t>(t >> 7), static_cast<std::uint8_t>(((t << 1) & 0xFE) | 1)};
}

// A packet of stream `id` whose length field covers `body`.
Bytes Packet(std::uint8_t id, const Bytes& body) {
    Bytes p = {0x00,
               0x00,
               0x01,
               id,
               static_cast<std::uint8_t>(body.size() >> 8),
               static_cast<std::uint8_t>(body.size())};
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

// MPEG-2 header: flags saying "PTS present", then the stamp, then the payload.
Bytes Mpeg2Packet(std::uint8_t id, std::uint64_t stamp, const Bytes& payload = {0xAA, 0xBB}) {
    Bytes body = {0x80, 0x80, 0x05};
    const Bytes s = Stamp(stamp);
    body.insert(body.end(), s.begin(), s.end());
    body.insert(body.end(), payload.begin(), payload.end());
    return Packet(id, body);
}

// MPEG-1 header: stuffing bytes, a buffer-size field, then the stamp.
Bytes Mpeg1Packet(std::uint8_t id, std::uint64_t stamp) {
    Bytes body = {0xFF, 0xFF, 0x60, 0x2E};
    const Bytes s = Stamp(stamp);
    body.insert(body.end(), s.begin(), s.end());
    body.push_back(0xCC);
    return Packet(id, body);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class StreamStartTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = (dir_.path() + '/' + QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(StreamStartTest, HandMadeStreams) {
    // A start code inside a payload that looks like a packet with an earlier stamp.
    const Bytes decoy = {0x00, 0x00, 0x01, 0xE0, 0x00, 0x08, 0x80,
                         0x80, 0x05, 0x21, 0x00, 0x01, 0x00, 0x01};
    const Bytes padding = Packet(0xBE, Bytes(20, 0xFF));  // not audio or video: no stamp read
    const Bytes noStamp = Packet(0xE0, {0x80, 0x00, 0x00, 0x11, 0x22});
    struct Row {
        const char* what;
        Bytes file;
        double start;
    };
    const Row rows[] = {
        {"video then earlier audio (MPEG-2 headers)",
         Join({kPackHeader, Mpeg2Packet(0xE0, 48600), Mpeg2Packet(0xC0, 45000)}), 0.5},
        {"a payload's look-alike packet is skipped",
         Join({kPackHeader, Mpeg2Packet(0xE0, 48600, decoy), Mpeg2Packet(0xC0, 49000)}), 0.54},
        {"MPEG-1 headers with stuffing and buffer size",
         Join({kPackHeader, padding, Mpeg1Packet(0xE0, 52200), Mpeg1Packet(0xC0, 50400)}), 0.56},
        {"a reordered frame comes first: the earliest stamp counts",
         Join({kPackHeader, Mpeg2Packet(0xE0, 3 * kTicks), Mpeg2Packet(0xE0, kTicks),
               Mpeg2Packet(0xE0, 2 * kTicks)}),
         1.0},
        {"all 33 bits of the stamp",
         Join({kPackHeader, Mpeg2Packet(0xE0, (std::uint64_t{1} << 33) - 1)}),
         double((std::uint64_t{1} << 33) - 1) / kTicks},
        {"packets without a stamp", Join({kPackHeader, noStamp, padding}), 0.0},
        {"no pack header at the start",
         Join({Bytes{'R', 'I', 'F', 'F'}, kPackHeader, Mpeg2Packet(0xE0, 45000)}), 0.0},
        {"cut short inside the stamp",
         Join({kPackHeader, Bytes{0x00, 0x00, 0x01, 0xE0, 0x00, 0x0A, 0x80, 0x80, 0x05, 0x21}}),
         0.0},
        {"empty", {}, 0.0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_DOUBLE_EQ(MpegStreamStart(Write("clip" + std::to_string(n++) + ".mpg", row.file)),
                         row.start);
    }
    EXPECT_EQ(MpegStreamStart((dir_.path() + "/missing.mpg").toStdString()), 0.0);
}

TEST_F(StreamStartTest, FilesMadeByFfmpeg) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Row {
        const char* name;
        const char* options;
    };
    const Row rows[] = {
        {"mpeg1.mpg", "-c:v mpeg1video -c:a mp2 -f mpeg"},
        {"mpeg2-bframes.mpg", "-c:v mpeg2video -bf 2 -c:a mp2 -f vob"},
        {"pictures.mpg", "-c:v mpeg2video -an -f mpeg"},  // ends with its last picture
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = (dir_.path() + '/' + row.name).toStdString();
        const std::string command =
            std::string("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 ") +
            "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1 " + row.options + " '" + path +
            "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const double probed = test::Probed(path, "start_time");
        ASSERT_GT(probed, 0.1);  // such files do not start at 0
        EXPECT_NEAR(MpegStreamStart(path), probed, 1e-6);
        // The last frame ends where ffprobe's length, counted from that start, ends.
        EXPECT_NEAR(MpegStreamEnd(path), probed + test::Probed(path, "duration"), 1e-3);
    }
    // Another container is not read at all.
    const std::string avi = (dir_.path() + "/clip.avi").toStdString();
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -t 1 "
                           "-f avi '" +
                           avi + "'")
                              .c_str()),
              0);
    EXPECT_EQ(MpegStreamStart(avi), 0.0);
    EXPECT_EQ(MpegStreamEnd(avi), 0.0);
}

}  // namespace
}  // namespace brindle::qt
