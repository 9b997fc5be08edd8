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
             fs::create_directory_symlink(temp / "elsewhere", own);
         },
         false, "not a folder"},
        {"a file", [](const fs::path& own, const fs::path&) { std::ofstream(own) << "x"; }, false,
         "not a folder"},
        {"another user's",
         [](const fs::path& own, const fs::path&) {
             ::mkdir(own.c_str(), 0700);
             ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
         },
         false, "owned by another user"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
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
            ASSERT_EQ(::lstat(own.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(st.st_uid, ::getuid());
        } else {
            EXPECT_TRUE(got.Path.isEmpty());
            EXPECT_NE(got.Problem.toStdString().find(row.problem), std::string::npos)
                << got.Problem.toStdString();
        }
    }
}

}  // namespace
}  // namespace brindle::qt
