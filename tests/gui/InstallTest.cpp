#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fakes/TempFolder.h"
#include "gui/Wait.h"
#include "gui/XInput.h"
#include "gui/XProbe.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// Runs a command to its end; its exit code, or -1 when it did not end normally.
int RunToEnd(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// The build's install manifests are the ones the uninstall reads; the test puts them back as they
// were.
struct KeepManifest {
    fs::path path;
    fs::path saved = path.string() + ".before-test";
    bool had = fs::exists(path);
    explicit KeepManifest(const char* name = "install_manifest.txt")
        : path(fs::path(BRINDLE_BUILD_DIR) / name) {
        if (had)
            fs::copy_file(path, saved, fs::copy_options::overwrite_existing);
    }
    ~KeepManifest() {
        if (had)
            fs::rename(saved, path);
        else
            fs::remove(path);
    }
};

// Runs a command to its end and gives what it wrote to its standard output (empty when it did
// not end normally with status 0).
QString OutputOf(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What the build would install into without --prefix: "~/.local" means the installing user's.
std::string ConfiguredPrefix() {
    std::ifstream cache(fs::path(BRINDLE_BUILD_DIR) / "CMakeCache.txt");
    std::string line;
    // Cached as a STRING (so that "~" waits for the installing user) or, by older builds, a PATH.
    const std::string key = "CMAKE_INSTALL_PREFIX:";
    while (std::getline(cache, line)) {
        const std::size_t equals = line.find('=');
        if (line.rfind(key, 0) == 0 && equals != std::string::npos)
            return line.substr(equals + 1);
    }
    return {};
}

void WriteExecutable(const fs::path& path, const std::string& text) {
    { std::ofstream(path) << text; }
    fs::permissions(path, fs::perms::owner_all);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Installed, StartsFromItsLauncherKeepsTheDataFilesAndUninstallsCleanly) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    if (ConfiguredPrefix() != "~/.local")
        GTEST_SKIP() << "the build installs into " << ConfiguredPrefix();
    KeepManifest manifest;
    KeepManifest development("install_manifest_masklib-dev.txt");
    TempFolder home;
    const fs::path prefix = home.Path() / ".local";
    const fs::path folder = prefix / "share" / "brindle";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path().string()));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "BROWSER"})
        env.remove(QString::fromLatin1(name));
    const QString cmake = QStringLiteral(BRINDLE_CMAKE);
    const QStringList install = {QStringLiteral("--install"), QStringLiteral(BRINDLE_BUILD_DIR)};

    // --prefix wins over the installing user's home.
    TempFolder elsewhere;
    ASSERT_EQ(RunToEnd(cmake,
                       install + QStringList{QStringLiteral("--prefix"),
                                             QString::fromStdString(elsewhere.Path().string())},
                       env),
              0);
    EXPECT_TRUE(fs::exists(elsewhere.Path() / "bin" / "brindle"));
    EXPECT_FALSE(fs::exists(prefix));
    // Masklib's development files only when asked for.
    EXPECT_FALSE(fs::exists(elsewhere.Path() / "include"));
    EXPECT_FALSE(fs::exists(elsewhere.Path() / "lib"));
    ASSERT_EQ(
        RunToEnd(cmake,
                 install + QStringList{QStringLiteral("--component"), QStringLiteral("masklib-dev"),
                                       QStringLiteral("--prefix"),
                                       QString::fromStdString(elsewhere.Path().string())},
                 env),
        0);
    EXPECT_TRUE(fs::exists(elsewhere.Path() / "include/masklib/Maskette.h"));
    EXPECT_TRUE(fs::exists(elsewhere.Path() / "lib/libmasklib.so"));
    fs::remove(development.path);

    // Without it, the program goes into the ~/.local of the user who installs.
    ASSERT_EQ(RunToEnd(cmake, install, env), 0);
    for (const char* part :
         {"bin/brindle", "bin/brindle-agenda", "share/applications/brindle.desktop",
          "share/icons/hicolor/48x48/apps/brindle.png", "share/brindle/brindle",
          "share/brindle/libmasklib.so", "share/brindle/BDHelp.chm", "share/brindle/space.jpg",
          "share/brindle/help/index.html"})
        EXPECT_TRUE(fs::exists(prefix / part)) << part;
    const QString validate = QStringLiteral("desktop-file-validate");
    EXPECT_EQ(
        RunToEnd(validate,
                 {QString::fromStdString((prefix / "share/applications/brindle.desktop").string())},
                 env),
        0);

    // A web browser registered for web pages the desktop's way: a script that notes what it is
    // given.
    const fs::path record = home.Path() / "browsed.txt";
    const fs::path browser = home.Path() / "browser.sh";
    WriteExecutable(browser, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.string() + "'\n");
    fs::create_directories(prefix / "share" / "applications");
    std::ofstream(prefix / "share" / "applications" / "test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" << browser.string()
        << " %u\nMimeType=text/html;\n";
    ASSERT_EQ(RunToEnd(QStringLiteral("xdg-mime"),
                       {QStringLiteral("default"), QStringLiteral("test-browser.desktop"),
                        QStringLiteral("text/html")},
                       env),
              0);

    // The launcher starts the installed program, which keeps its files in its program folder.
    QProcess launched;
    launched.setProcessEnvironment(env);
    launched.start(QString::fromStdString((prefix / "bin" / "brindle").string()), {});
    ASSERT_TRUE(launched.waitForStarted(5000));
    const auto window = x.WaitForRole(QStringLiteral("LargeForm"), 15000);
    ASSERT_TRUE(window);
    // The program keeps its settings in its program folder once it has read the store.
    EXPECT_TRUE(Poll([&] { return fs::exists(folder / "VOD.amc"); }, 5000));
    // brindle-agenda, started through its link, reads the installed program folder.
    EXPECT_TRUE(OutputOf(QString::fromStdString((prefix / "bin" / "brindle-agenda").string()),
                         {QStringLiteral("check")}, env)
                    .contains(QString::fromStdString(folder.string())));
    // F1 hands the browser a help page that is there.
    XInput keys;
    ASSERT_TRUE(x.WaitUntilDrawn(*window, 10000));
    keys.Focus(*window);
    keys.Key("F1");
    Poll([&] { return !ReadAll(record).empty(); }, 10000);
    QString page = QString::fromStdString(ReadAll(record)).trimmed();
    if (page.startsWith(QStringLiteral("file://")))
        page = QUrl(page).toLocalFile();
    EXPECT_TRUE(page.startsWith(QString::fromStdString((folder / "help").string())))
        << page.toStdString();
    EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
    // A second start from the launcher leaves the running one alone.
    EXPECT_EQ(RunToEnd(QString::fromStdString((prefix / "bin" / "brindle").string()), {}, env), 0);
    EXPECT_EQ(launched.state(), QProcess::Running);
    launched.terminate();
    ASSERT_TRUE(launched.waitForFinished(10000));

    // Installing again keeps the user's data files; uninstalling removes the program only, and
    // the autostart entry that would start it.
    { std::ofstream(folder / "Details.amc", std::ios::binary) << std::string(38, '\0'); }
    const auto settingsBefore = fs::file_size(folder / "VOD.amc");
    ASSERT_EQ(RunToEnd(cmake, install, env), 0);
    EXPECT_EQ(fs::file_size(folder / "Details.amc"), 38u);
    EXPECT_EQ(fs::file_size(folder / "VOD.amc"), settingsBefore);
    ASSERT_EQ(RunToEnd(QString::fromStdString((prefix / "bin" / "brindle").string()),
                       {QStringLiteral("--autostart"), QStringLiteral("on")}, env),
              0);
    const fs::path autostart = home.Path() / ".config" / "autostart" / "brindle.desktop";
    ASSERT_TRUE(fs::exists(autostart));
    ASSERT_EQ(RunToEnd(cmake,
                       {QStringLiteral("--build"), QStringLiteral(BRINDLE_BUILD_DIR),
                        QStringLiteral("--target"), QStringLiteral("uninstall")},
                       env),
              0);
    EXPECT_FALSE(fs::exists(prefix / "bin" / "brindle"));
    EXPECT_FALSE(fs::is_symlink(prefix / "bin" / "brindle-agenda"));
    EXPECT_FALSE(fs::exists(folder / "brindle"));
    EXPECT_FALSE(fs::exists(folder / "help"));
    EXPECT_FALSE(fs::exists(prefix / "share/applications/brindle.desktop"));
    EXPECT_FALSE(fs::exists(autostart));
    EXPECT_TRUE(fs::exists(folder / "VOD.amc"));
    EXPECT_TRUE(fs::exists(folder / "Details.amc"));
    // No folder is left empty by the removal; those every install there shares stay.
    EXPECT_FALSE(fs::exists(prefix / "share/icons"));
    EXPECT_FALSE(fs::exists(prefix / "include"));
    EXPECT_TRUE(fs::is_directory(prefix / "bin"));
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        if (entry.is_directory() && entry.path() != prefix / "bin") {
            EXPECT_FALSE(fs::is_empty(entry.path())) << entry.path();
        }
    }
}

// --help and --version answer on a machine without a display, and leave.
TEST(CommandLine, HelpAndVersionPrintAndLeaveWithoutADisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    const QString program = QStringLiteral(BRINDLE_BIN_DIR "/brindle");
    const struct {
        const char* option;
        const char* says;
    } rows[] = {{"--help", "Usage: brindle [OPTION]\n"}, {"--version", "Brindle 1.0.0\n"}};
    for (const auto& row : rows) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, {QString::fromLatin1(row.option)});
        ASSERT_TRUE(p.waitForFinished(10000)) << row.option;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << row.option;
        EXPECT_EQ(p.exitCode(), 0) << row.option;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(QString::fromLatin1(row.says))) << out.toStdString();
    }
}

// A mistaken command line, or no display to show the calendar on: said on the error output with a
// status, never an abort (the toolkit's own reaction to a missing display).
TEST(CommandLine, MistakesAndAMissingDisplayAreSaidAndLeaveWithAStatus) {
    const QString program = QStringLiteral(BRINDLE_BIN_DIR "/brindle");
    const struct {
        QStringList args;
        const char* display;  // null: none at all
        int status;
        const char* says;
    } rows[] = {
        {{}, nullptr, 1, "Brindle needs a graphical display"},
        {{}, ":4093", 1, "Brindle needs a graphical display"},
        {{QStringLiteral("--foo")}, nullptr, 2, "brindle: unknown option: --foo\nUsage: brindle"},
        {{QStringLiteral("--version"), QStringLiteral("--foo")},
         nullptr,
         2,
         "brindle: unexpected argument: --foo\nUsage: brindle"},
    };
    for (const auto& row : rows) {
        const std::string what =
            row.args.join(' ').toStdString() + " on " + (row.display ? row.display : "no display");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (row.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(row.display));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, row.args);
        ASSERT_TRUE(p.waitForFinished(10000)) << what;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(p.exitCode(), row.status) << what;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QString::fromLatin1(row.says)))
            << what << ": " << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << what;
    }
}

}  // namespace
}  // namespace brindle::test
