// Two running apps on one data folder, one paused with SIGSTOP at the moment that used to
// lose work: with the project list on screen (a delete then wrote the list from its own
// stale copy, orphaning the other's projects), and with a name typed that the other then
// saved (both saves went through: "same,same", one record silently replaced). Afterwards
// every listed name has its record, and no record was overwritten unasked.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using cw::test::AppProcess;
using nlohmann::json;

std::string saveSteps(const std::string& name, float x) {
    return "tap-grid " + std::to_string(x) +
           " -6.5\nclick openandCloseMenu\nwait 0.3\nclick openSavePanel\ntype inputField " + name +
           "\nclick saveName\nprint state\nclick cancelSavePanel\n";
}

class TwoInstances : public ::testing::Test {
protected:
    fs::path data() const { return root_ / "data"; }

    // The other instance: saves each name with a model of its own, prints their records.
    std::vector<std::string> runOther(const std::vector<std::string>& names) {
        std::string script = "scene Cubewright\nframes 1\nanswer-recovery discardWork\n";
        float x = 3.5f;
        for (const std::string& n : names) script += saveSteps(n, x++);
        for (const std::string& n : names) script += "print project " + n + "\n";
        AppProcess other(root_, data(), "other", script);
        EXPECT_EQ(other.finish(), 0) << other.err();
        for (const json& s : other.states()) EXPECT_EQ(s["toasts"], json::array({"Project Saved"}));
        return other.lines();
    }

    // What a fresh start finds: the names and the record of each.
    std::pair<std::vector<std::string>, std::vector<std::string>> stored() {
        AppProcess app(root_, data(), "names", "print prefs projectNames\n");
        EXPECT_EQ(app.finish(), 0);
        std::vector<std::string> names;
        const std::string list = app.lines().at(0);
        for (std::size_t at = 0; !list.empty() && at <= list.size();) {
            const auto comma = std::min(list.find(',', at), list.size());
            names.push_back(list.substr(at, comma - at));
            at = comma + 1;
        }
        std::string script;
        for (const std::string& n : names) script += "print project " + n + "\n";
        AppProcess records(root_, data(), "records", script);
        EXPECT_EQ(records.finish(), 0);
        return {names, records.lines()};
    }

    engine::test::TempDir tmp_;
    const fs::path root_ = tmp_.path();
};

TEST_F(TwoInstances, DeleteFromAStaleListKeepsTheOthersProjects) {
    // A saves "mine", shows the list with only it, and is paused there.
    AppProcess a(root_, data(), "a",
                 "scene Cubewright\n" + saveSteps("mine", 0.5f) +
                     "click openandCloseMenu\nwait 0.3\nprint state\nwait 5\n"
                     "click delete#0\nprint state\n");
    ASSERT_TRUE(a.readUntil("\"toasts\":[\"Project Saved\"]")) << a.err();  // the save
    ASSERT_TRUE(a.readUntil("\"projectList\":[\"mine\"]")) << a.err();      // the list
    a.pause();
    const std::vector<std::string> theirs = runOther({"theirs", "more"});
    a.resume();
    ASSERT_EQ(a.finish(), 0) << a.err();
    const auto states = a.states();
    ASSERT_EQ(states.size(), 3u);
    // The list it shows after the delete is the stored one.
    EXPECT_EQ(states[2]["projectList"], json::array({"more", "theirs"}));

    const auto [names, records] = stored();
    EXPECT_EQ(names, (std::vector<std::string>{"theirs", "more"}));
    EXPECT_EQ(records, theirs);
}

TEST_F(TwoInstances, ANameTakenMeanwhileIsRefused) {
    // A types "same" in its save panel and is paused before pressing Save.
    AppProcess a(root_, data(), "a",
                 "scene Cubewright\ntap-grid 0.5 -6.5\nclick openandCloseMenu\nwait 0.3\n"
                 "click openSavePanel\n"
                 "type inputField same\nprint state\nwait 5\nclick saveName\nprint state\n"
                 "print project same\n");
    ASSERT_TRUE(a.readUntil("\"panels\":[\"saveProjectPanel\"]")) << a.err();
    a.pause();
    const std::vector<std::string> theirs = runOther({"same"});
    a.resume();
    ASSERT_EQ(a.finish(), 0) << a.err();
    const auto states = a.states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1]["toasts"], json::array({"Already name exist"}));
    EXPECT_EQ(states[1]["projectList"], json::array({"same"}));
    EXPECT_EQ(a.lines(), theirs) << "the other's record was replaced";

    const auto [names, records] = stored();
    EXPECT_EQ(names, std::vector<std::string>{"same"});
    EXPECT_EQ(records, theirs);
}

}  // namespace
