// The video player on real clips made with ffmpeg, played by the real media backend.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GuiApp.h"
#include "qt/FfProbe.h"
#include "qt/player/QtMoviePlayer.h"

namespace brindle::qt {
namespace {

using test::Pump;
using test::WaitUntil;

class PlayerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir();
        const std::string base =
            "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25";
        // An MPEG program stream (time stamps start near 0.5 s) and an AVI (they start at 0).
        Make(base + ":duration=2 -c:v mpeg1video", "clip.mpg");
        Make(base + ":duration=2 -c:v mpeg4", "clip.avi");
        Make(base + " -frames:v 1", "still.jpg");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static void Make(const std::string& command, const char* name) {
        const std::string line = command + " '" + Path(name) + "'";
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
    static std::string Path(const char* name) { return dir_->filePath(name).toStdString(); }

    void SetUp() override {
        test::GuiApp();
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(50, 50, 400, 300);
        player_ = std::make_unique<QtMoviePlayer>(window_.get());
        player_->ResizeControl(320, 240);
        window_->show();
        player_->On.EndOfStream = [this] { ++ends_; };
        player_->On.PositionChange = [this](double at, const std::string&) {
            positions_.push_back(at);
        };
    }
    void TearDown() override {
        player_.reset();
        window_.reset();
    }

    // Loads `name` and tells how long the load took, in milliseconds.
    qint64 Load(const char* name) {
        QElapsedTimer clock;
        clock.start();
        player_->SetFileName(Path(name));
        return clock.elapsed();
    }

    static inline QTemporaryDir* dir_ = nullptr;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<QtMoviePlayer> player_;
    int ends_ = 0;
    std::vector<double> positions_;
};

struct ClipCase {
    const char* file;
    double minDuration;
};

void PrintTo(const ClipCase& clip, std::ostream* out) {
    *out << clip.file;
}

// Processor time used by the whole test process so far, in seconds.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class PlayerClipTest : public PlayerTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(PlayerClipTest, LoadsAtOnceThenPlaysPausesAndEnds) {
    const ClipCase clip = GetParam();
    const qint64 loadMs = Load(clip.file);
    std::printf("[ measure ] loading %s took %lld ms; duration %.3f s\n", clip.file,
                static_cast<long long>(loadMs), player_->Duration());
    EXPECT_EQ(player_->FileName(), Path(clip.file));
    const double duration = player_->Duration();
    EXPECT_GE(duration, clip.minDuration);
    EXPECT_LE(duration, 2.05);
    EXPECT_NEAR(player_->GetPos(), 0.0, 0.01);

    player_->Play();
    ASSERT_TRUE(WaitUntil([&] { return player_->GetPos() > 0.3; }, 2000));
    player_->Pause();
    Pump(100);
    const double held = player_->GetPos();
    Pump(300);
    EXPECT_NEAR(player_->GetPos(), held, 0.02);
    EXPECT_EQ(ends_, 0);

    QElapsedTimer playing;
    playing.start();
    const double cpuBefore = CpuSeconds();
    player_->Play();
    ASSERT_TRUE(WaitUntil([&] { return ends_ > 0; }, 4000));
    std::printf("[ measure ] playing %s: %.0f%% of one core\n", clip.file,
                100.0 * (CpuSeconds() - cpuBefore) / (playing.elapsed() / 1000.0));
    EXPECT_NEAR(player_->GetPos(), duration, 0.1);
    Pump(200);
    EXPECT_EQ(ends_, 1);
    // A few position notices a second, all on the same time line as GetPos and Duration.
    ASSERT_FALSE(positions_.empty());
    EXPECT_LE(positions_.size(), static_cast<std::size_t>(duration * 4.0) + 2);
    for (double at : positions_) {
        EXPECT_GE(at, 0.0);
        EXPECT_LE(at, duration);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, PlayerClipTest,
                         ::testing::Values(ClipCase{"clip.mpg", 1.95}, ClipCase{"clip.avi", 1.9}),
                         [](const auto& info) {
                             return std::string(info.param.file).substr(5, 3);
                         });

// A clip's length is the whole clip in every container, with sound and without, as the file's
// own time stamps give it: the media stack's figure for an MPEG program stream leaves out the
// last half second or more.
TEST_F(PlayerTest, EveryContainerGivesTheClipsWholeLength) {
    struct Row {
        const char* file;
        const char* codecs;
        bool sound;
    };
    const Row rows[] = {
        {"whole.avi", "-c:v mpeg4 -c:a mp3", true},
        {"whole.mp4", "-c:v libx264 -c:a aac", true},
        {"whole.webm", "-c:v libvpx -c:a libvorbis", true},
        {"whole.wmv", "-c:v wmv2 -c:a wmav2", true},
        {"whole-mpeg1.mpg", "-c:v mpeg1video -c:a mp2", true},
        {"whole-pictures.mpg", "-c:v mpeg2video -bf 2", false},
        {"whole-mpeg2.mpg", "-c:v mpeg2video -c:a mp2", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Make(std::string("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25:"
                         "duration=2 ") +
                 (row.sound ? "-f lavfi -i sine=frequency=440:duration=2 " : "") + row.codecs,
             row.file);
        Load(row.file);
        const double probed = test::Probed(Path(row.file), "duration");
        ASSERT_GT(probed, 1.5);
        // Give or take what a container adds (a frame of sound, a preroll).
        EXPECT_NEAR(player_->Duration(), probed, 0.05);
    }
    // The last part plays: the end comes at the length.
    player_->SetPos(1.0);
    player_->Play();
    ASSERT_TRUE(WaitUntil([&] { return ends_ > 0; }, 3000));
    EXPECT_NEAR(player_->GetPos(), player_->Duration(), 0.05);
    ASSERT_FALSE(positions_.empty());
    EXPECT_GT(positions_.back(), player_->Duration() - 0.3);
}

TEST_F(PlayerTest, SeeksBeforePlayAndRestartsAfterTheEnd) {
    Load("clip.avi");
    player_->SetPos(1.0);
    EXPECT_NEAR(player_->GetPos(), 1.0, 0.05);
    player_->Play();
    Pump(300);
    EXPECT_GT(player_->GetPos(), 1.1);
    EXPECT_LT(player_->GetPos(), 1.6);
    ASSERT_TRUE(WaitUntil([&] { return ends_ == 1; }, 3000));

    // After the end: play again from a clip point, the way a looping clip restarts.
    player_->Play();
    player_->SetPos(1.5);
    Pump(200);
    EXPECT_GE(player_->GetPos(), 1.5);
    ASSERT_TRUE(WaitUntil([&] { return ends_ == 2; }, 3000));
}

TEST_F(PlayerTest, AnEndReachedBeforeASeekIsNotReportedAfterIt) {
    Load("clip.avi");
    player_->SetPos(1.5);
    player_->Play();
    // The file ends while the program is busy elsewhere; then a clip point sends it back, the
    // way the one-second tick does when a clip ends at the file's end.
    QThread::msleep(1500);
    player_->SetPos(0.2);
    Pump(600);
    EXPECT_EQ(ends_, 0) << "the end before the seek was reported after it";
    EXPECT_GT(player_->GetPos(), 0.2);
    ASSERT_TRUE(WaitUntil([&] { return ends_ == 1; }, 4000));
    Pump(300);
    EXPECT_EQ(ends_, 1);
}

TEST_F(PlayerTest, SeekAskedForWhileLoadingIsHonouredOnceLoaded) {
    // A timer that fires while the load is still waiting, like the window's one-second tick.
    QTimer::singleShot(0, window_.get(), [this] { player_->SetPos(1.2); });
    Load("clip.avi");
    EXPECT_NEAR(player_->GetPos(), 1.2, 0.05);
    player_->Play();
    Pump(300);
    EXPECT_GT(player_->GetPos(), 1.3);
}

TEST_F(PlayerTest, MissingOrUnplayableFilesFailAndLeaveNothingLoaded) {
    const std::string junk = Path("junk.mpg");
    QFile file(QString::fromStdString(junk));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    for (const std::string& path : {Path("absent.mpg"), junk}) {
        Load("clip.avi");
        EXPECT_THROW(player_->SetFileName(path), PlayerError) << path;
        EXPECT_EQ(player_->FileName(), path);
        EXPECT_EQ(player_->Duration(), 0.0) << path;
        player_->Play();
        Pump(200);
        EXPECT_EQ(player_->GetPos(), 0.0) << path;
        EXPECT_EQ(ends_, 0);
    }
}

TEST_F(PlayerTest, EmptyNameUnloadsAndPictureLoadsWithoutLength) {
    Load("clip.avi");
    EXPECT_NO_THROW(player_->SetFileName(""));
    EXPECT_EQ(player_->Duration(), 0.0);

    EXPECT_NO_THROW(Load("still.jpg"));
    EXPECT_EQ(player_->FileName(), Path("still.jpg"));
    EXPECT_EQ(player_->Duration(), 0.0);
    EXPECT_EQ(player_->GetPos(), 0.0);
}

}  // namespace
}  // namespace brindle::qt
