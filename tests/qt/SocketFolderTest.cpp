/*
 * Checks how the folder for the program's socket is chosen. PrivateSocketFolder takes a temporary
 * folder and returns either its brindle-<uid> folder, made with mode 700 when missing, or an empty
 * path with a Problem text saying why that name was refused. SocketFolderFor takes the runtime,
 * temporary and cache folders and falls from the first to the second to the third until one is
 * this user's own and private. Rows that hand a folder to user 65534 need root and are skipped
 * otherwise.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fakes/TempFolder.h"
#include "qt/SocketFolder.h"

namespace brindle::qt {
namespace {

namespace fs = std::filesystem;

TEST(SocketFolder, OnlyAFolderOfThisUserThatNobodyElseMayEnterIsUsed) {
    struct Row {
        const char* what;
        std::function<void(const fs::path& own, const fs::path& temp)> prepare;
        bool used;
        // A piece of the expected Problem text for refused rows; used rows expect no problem at
        // all.
        const char* problem;
    };
    const Row rows[] = {
        {"none yet: made private", [](const fs::path&, const fs::path&) {}, true, ""},
        {"ours and private",
         [](const fs::path& own, const fs::path&) { ::mkdir(own.c_str(), 0700); }, true, ""},
        {"ours, open to others",
         [](const fs::path& own, const fs::path&) {
             ::mkdir(own.c_str(), 0700);
             ::chmod(own.c_str(), 0755);
         },
         false, "mode 755"},
        {"a link to a private folder",
         [](const fs::path& own, const fs::path& temp) {
             ::mkdir((temp / "elsewhere").c_str(), 0700);
             // The name is a link to a private folder of this user, yet it is expected to be
             // refused as not a folder.
             fs::create_directory_symlink(temp / "elsewhere", own);
         },
         false, "not a folder"},
        {"a file", [](const fs::path& own, const fs::path&) { std::ofstream(own) << "x"; }, false,
         "not a folder"},
        {"another user's",
         [](const fs::path& own, const fs::path&) {
             ::mkdir(own.c_str(), 0700);
             // An ASSERT inside the lambda only returns from the lambda: a failed chown is
             // reported, but the row still runs on.
             ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
         },
         false, "owned by another user"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Matches the row by its description, so this string and the row's text must stay the
        // same.
        if (std::string(row.what) == "another user's" && ::geteuid() != 0)
            continue;  // only root can make a folder that another user owns
        test::TempFolder temp;
        const fs::path own = temp.Path() / ("brindle-" + std::to_string(::getuid()));
        row.prepare(own, temp.Path());
        const SocketFolder got = PrivateSocketFolder(QString::fromStdString(temp.Path().string()));
        if (row.used) {
            EXPECT_EQ(got.Path.toStdString(), own.string());
            EXPECT_TRUE(got.Problem.isEmpty()) << got.Problem.toStdString();
            struct stat st {};
            // lstat looks at the name itself, so a link there would fail S_ISDIR instead of
            // passing as its target.
            ASSERT_EQ(::lstat(own.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            // This holds also for the row that had no folder: the one made must be exactly 700.
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(st.st_uid, ::getuid());
        } else {
            EXPECT_TRUE(got.Path.isEmpty());
            EXPECT_NE(got.Problem.toStdString().find(row.problem), std::string::npos)
                << got.Problem.toStdString();
        }
    }
}

// The runtime folder only when it is this user's own and private; the private folder of the
// temporary folder next; when someone else took that name first, the private folder in the cache
// folder, which every start finds the same way.
TEST(SocketFolder, NobodyElsesFolderIsTrusted) {
    const bool root = ::geteuid() == 0;
    enum class Used { Runtime, Temp, Cache };
    struct Row {
        const char* what;
        std::function<void(const fs::path& runtime, const fs::path& ownInTemp)> prepare;
        Used used;
        bool needsRoot = false;
    };
    // Only a runtime folder of mode 700 owned by this user is used; mode 755, the sticky 1777 and
    // another owner all fall through to the temporary folder.
    const Row rows[] = {
        {"own runtime folder", [](const fs::path& r, const fs::path&) { ::chmod(r.c_str(), 0700); },
         Used::Runtime},
        {"runtime folder others may enter",
         [](const fs::path& r, const fs::path&) { ::chmod(r.c_str(), 0755); }, Used::Temp},
        {"runtime folder open to all, like the temporary folder",
         [](const fs::path& r, const fs::path&) { ::chmod(r.c_str(), 01777); }, Used::Temp},
        {"runtime folder of another user",
         [](const fs::path& r, const fs::path&) {
             ::chmod(r.c_str(), 0700);
             ASSERT_EQ(::chown(r.c_str(), 65534, 65534), 0);
         },
         Used::Temp, true},
        {"private folder taken by another user",
         [](const fs::path& r, const fs::path& own) {
             ::chmod(r.c_str(), 0755);
             ::mkdir(own.c_str(), 0700);
             ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
         },
         Used::Cache, true},
        {"private folder taken by another user, open to all",
         [](const fs::path& r, const fs::path& own) {
             ::chmod(r.c_str(), 0755);
             ::mkdir(own.c_str(), 0700);
             ::chmod(own.c_str(), 0777);
             ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
         },
         Used::Cache, true},
        {"private folder's name taken by a link",
         [](const fs::path& r, const fs::path& own) {
             ::chmod(r.c_str(), 0755);
             // The link points at the runtime folder, which is this user's own, yet the name is
             // still passed over for the cache folder.
             fs::create_directory_symlink(r, own);
         },
         Used::Cache},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsRoot && !root)
            continue;  // only root can make a folder that another user owns
        test::TempFolder runtime, temp, home;
        const std::string uid = std::to_string(::getuid());
        const fs::path ownInTemp = temp.Path() / ("brindle-" + uid);
        // The .cache folder is not made beforehand; for cache rows the call must create it and
        // brindle-<uid> inside it, as the stat below needs.
        const fs::path cache = home.Path() / ".cache";
        row.prepare(runtime.Path(), ownInTemp);
        auto find = [&] {
            return SocketFolderFor(QString::fromStdString(runtime.Path().string()),
                                   QString::fromStdString(temp.Path().string()),
                                   QString::fromStdString(cache.string()));
        };
        const SocketFolder got = find();
        // For example, with user id 1000 a cache row expects <home>/.cache/brindle-1000.
        const fs::path expected = row.used == Used::Runtime ? runtime.Path()
                                  : row.used == Used::Temp  ? ownInTemp
                                                            : cache / ("brindle-" + uid);
        EXPECT_EQ(got.Path.toStdString(), expected.string()) << got.Problem.toStdString();
        // A second call with the same folders must give the same path, so a second start meets the
        // first at the same socket.
        EXPECT_EQ(find().Path, got.Path);  // the next start finds the same
        struct stat st {};
        // stat follows links; for the runtime rows the folder checked is the runtime folder
        // itself.
        ASSERT_EQ(::stat(expected.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, ::getuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ::chmod(runtime.Path().c_str(), 0700);  // for its removal
    }
}

}  // namespace
}  // namespace brindle::qt
