/*
 * OpenHelpFile tries the compiled help file, then the HTML pages that HelpPagesOf derives from the
 * same path, and reports which one showed. The fake opener records each path it is asked to open,
 * so the tests check both the result and the exact order of attempts. A second test checks that
 * the calendar takes the focus unless the memo form is visible.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "events/Help.h"
#include "fakes/CalendarFixture.h"

namespace brindle {
namespace {

using Viewer = DocumentOpener::Viewer;

// Paths in files exist, viewers not listed count as None, and Open logs every attempt but succeeds
// only for paths in opens.
struct FakeOpener : DocumentOpener {
    bool Exists(const std::string& path) const override { return files.count(path) > 0; }
    Viewer ViewerFor(const std::string& path) const override {
        auto it = viewers.find(path);
        return it == viewers.end() ? Viewer::None : it->second;
    }
    bool Open(const std::string& path) override {
        opened.push_back(path);
        return opens.count(path) > 0;
    }
    std::set<std::string> files;
    std::map<std::string, Viewer> viewers;
    std::set<std::string> opens;  // what starts when asked
    std::vector<std::string> opened;
};

TEST(Help, TheCompiledFileFirstThenThePagesThenNothing) {
    const std::string chm = "/opt/brindle/BDHelp.chm";
    const std::string pages = "/opt/brindle/help/index.html";
    ASSERT_EQ(HelpPagesOf(chm), pages);
    struct Row {
        const char* what;
        bool chmThere, pagesThere;
        Viewer chmViewer, browser;
        bool chmStarts, browserStarts;
        HelpShown shown;
        std::vector<std::string> tried;
    };
    // A file that is missing, or whose viewer is None, is skipped without trying it. Unknown is
    // still tried, so the attempt decides. In "no browser starts", the pages are tried, fail, and
    // the result is Nothing.
    const auto R = Viewer::Registered, N = Viewer::None, U = Viewer::Unknown;
    const Row rows[] = {
        {"a viewer for the help file", true, true, R, R, true, true, HelpShown::HelpFile, {chm}},
        {"no viewer: the pages in the browser",
         true,
         true,
         N,
         R,
         true,
         true,
         HelpShown::Pages,
         {pages}},
        {"the viewer fails to start",
         true,
         true,
         R,
         R,
         false,
         true,
         HelpShown::Pages,
         {chm, pages}},
        {"the desktop cannot tell: opening decides",
         true,
         true,
         U,
         U,
         false,
         true,
         HelpShown::Pages,
         {chm, pages}},
        {"no help file: the pages", false, true, R, R, true, true, HelpShown::Pages, {pages}},
        {"nothing opens either", true, true, N, N, true, true, HelpShown::Nothing, {}},
        {"no browser starts", true, true, N, U, true, false, HelpShown::Nothing, {pages}},
        {"nothing shipped", false, false, R, R, true, true, HelpShown::Nothing, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeOpener opener;
        if (row.chmThere)
            opener.files.insert(chm);
        if (row.pagesThere)
            opener.files.insert(pages);
        opener.viewers = {{chm, row.chmViewer}, {pages, row.browser}};
        if (row.chmStarts)
            opener.opens.insert(chm);
        if (row.browserStarts)
            opener.opens.insert(pages);
        // tried is compared in order, so a skipped chm must leave no entry ahead of pages.
        EXPECT_EQ(OpenHelpFile(opener, chm), row.shown);
        EXPECT_EQ(opener.opened, row.tried);
    }
    FakeOpener none;
    // An empty help path with no files tries nothing.
    EXPECT_EQ(OpenHelpFile(none, ""), HelpShown::Nothing);
    // The unavailable text quotes both the pages folder and the help file's bare name.
    EXPECT_NE(HelpUnavailableText(chm).find("\"/opt/brindle/help\""), std::string::npos);
    EXPECT_NE(HelpUnavailableText(chm).find("\"BDHelp.chm\""), std::string::npos);
}

using CalendarFocus = test::CalendarFixture;

// Only a shown memo takes the focus away: loading it or hiding it again leaves the calendar taking
// it.
TEST_F(CalendarFocus, FollowsTheMouseUnlessTheMemoShows) {
    EXPECT_FALSE(CalendarTakesFocus(program));  // no calendar window
    Open("L");
    EXPECT_TRUE(CalendarTakesFocus(program));
    Form& memo = LoadOther("frmMemo");
    EXPECT_TRUE(CalendarTakesFocus(program));  // loaded, not shown
    program.forms.Show(memo);
    EXPECT_FALSE(CalendarTakesFocus(program));
    program.forms.Hide(memo);
    EXPECT_TRUE(CalendarTakesFocus(program));
    program.forms.Unload("frmMemo");
    program.forms.Collect();
}

}  // namespace
}  // namespace brindle
