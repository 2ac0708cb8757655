// Kills the real app (`cubewright --script`) with SIGKILL at random moments while it saves
// project after project through the save panel, then starts it again on the same data
// folder and checks what a user would: every project the app reported saved is listed and
// opens intact, every listed name has its record, and no record is left without its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KilledRun.h"
#include "support/TempDir.h"

namespace {

using namespace durability;

constexpr int kSavesPerRun = 20;  // cells of the rows below the save panel
constexpr int kKills = 20;        // in all
constexpr int kLanes = 5;         // libraries killed side by side
constexpr int kMaxRuns = 30;      // per lane

std::string fixed2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Save k (from 0) of a run adds the block at this cell and stores the model of blocks 0..k.
double cellX(int k) { return k % 10 - 4.5; }
double cellZ(int k) { return -6.5 - k / 10; }
std::string expectedRecord(int k) {
    std::string r = "3399FF/";
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a string here.
    for (int i = 0; i <= k; ++i) {
        if (i) r += ':';
        r += fixed2(cellX(i)) + ",0.00," + fixed2(cellZ(i));
    }
    return r + "|0";
}
std::string projectName(int run, int k) {
    return std::string("r").append(std::to_string(run)).append("p").append(std::to_string(k));
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string saveScript(int run) {
    // A killed run leaves work that no save covers: the editor offers it first.
    std::string s = "scene Cubewright\nframes 1\nanswer-recovery discardWork\n";
    s += "click openandCloseMenu\nwait 0.3\nclick openSavePanel\n";
    for (int k = 0; k < kSavesPerRun; ++k) {
        s += "tap-grid " + fixed2(cellX(k)) + " " + fixed2(cellZ(k)) + "\n";
        s += "type inputField " + projectName(run, k) + "\nclick saveName\nprint state\n";
    }
    return s;
}

// The saves the app reported: the new entry on top of the list, which appears only once the
// save is stored. (The toast is no witness: an earlier save's timed Hide may have hidden it.)
std::vector<int> reportedSaves(int run, const std::string& out) {
    std::vector<int> saved;
    const std::vector<std::string> ls = lines(out);
    for (std::size_t k = 0; k < ls.size(); ++k) {
        const auto state = nlohmann::json::parse(ls[k], nullptr, false);
        if (state.is_discarded()) continue;
        const auto& toasts = state["toasts"];
        const auto& list = state["projectList"];
        const bool failed =
            std::find(toasts.begin(), toasts.end(), "Project could not be saved") != toasts.end();
        if (!failed && !list.empty() && list[0] == projectName(run, static_cast<int>(k)))
            saved.push_back(static_cast<int>(k));
    }
    return saved;
}

// What one lane of runs found: its kills and its failures, as text for the test to report.
struct Lane {
    int kills = 0;
    int runs = 0;
    int reported = 0;
    std::vector<std::string> errors;
};

// Starts the app again on `data` and checks the library against everything tried so far;
// then the newest project opens from the top of the list with its model as saved.
void checkLibrary(const fs::path& dir, int runs, const std::set<std::string>& reported,
                  Lane& lane) {
    auto fail = [&](const std::string& what) {
        lane.errors.push_back("after run " + std::to_string(runs - 1) + ": " + what);
    };
    std::string script = "scene Cubewright\nprint prefs projectNames\n";
    std::vector<std::string> tried;
    std::map<std::string, std::string> expected;
    for (int r = 0; r < runs; ++r)
        for (int k = 0; k < kSavesPerRun; ++k) {
            tried.push_back(projectName(r, k));
            expected[tried.back()] = expectedRecord(k);
            script += "print project " + tried.back() + "\n";
        }
    script += "frames 1\nanswer-recovery discardWork\n";
    script += "click openandCloseMenu\nwait 0.3\nclick openProject\nframes 1\nprint record\n";
    writeFile(dir / "check.cws", script);
    const AppRun check = runApp(dir / "check.cws", dir / "data", std::nullopt);
    const std::vector<std::string> out = lines(check.out);
    if (out.size() < tried.size() + 1) return fail("the check printed too little:\n" + check.out);

    std::vector<std::string> listed;
    if (!out[0].empty()) {
        std::istringstream names(out[0]);
        for (std::string n; std::getline(names, n, ',');) listed.push_back(n);
    }
    const std::set<std::string> listedSet(listed.begin(), listed.end());
    std::size_t next = 0;  // listed names keep the order they were saved in
    for (std::size_t i = 0; i < tried.size(); ++i) {
        const std::string& name = tried[i];
        const std::string& stored = out[i + 1];
        if (listedSet.count(name)) {
            if (stored != expected[name])
                fail(name + " is listed without its intact record: '" + stored + "'");
            while (next < listed.size() && listed[next] != name) ++next;
            if (next == listed.size()) fail(name + " is out of order in " + out[0]);
        } else {
            if (!stored.empty()) fail(name + " has a record but is not listed");
            if (reported.count(name)) fail(name + " was reported saved but is not listed");
        }
    }
    for (const std::string& name : listed)
        if (!expected.count(name)) fail("unknown name '" + name + "' in the list");
    if (listed.empty()) {
        if (check.exitCode != 1) fail("an empty list had an entry to open");
        return;
    }
    if (check.exitCode != 0 || out.size() != tried.size() + 2)
        return fail("the newest project did not open");
    if (out.back() != expected[listed.back()])
        fail(listed.back() + " opened as '" + out.back() + "'");
}

// Kills runs of the app at random moments in [0, window] until `kills` kills, checking the
// library after each run. Names are unique per run, so every run adds to the same library.
Lane killRuns(const fs::path& dir, unsigned seed, std::chrono::microseconds window, int kills) {
    Lane lane;
    fs::create_directories(dir / "data");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, window.count());
    std::set<std::string> reported;
    for (; lane.kills < kills && lane.runs < kMaxRuns && lane.errors.empty(); ++lane.runs) {
        writeFile(dir / "save.cws", saveScript(lane.runs));
        const AppRun r =
            runApp(dir / "save.cws", dir / "data", std::chrono::microseconds(moment(random)));
        if (r.killed) ++lane.kills;
        for (int k : reportedSaves(lane.runs, r.out)) reported.insert(projectName(lane.runs, k));
        checkLibrary(dir, lane.runs + 1, reported, lane);
    }
    lane.reported = static_cast<int>(reported.size());
    return lane;
}

class KillDuringSave : public ::testing::Test {
protected:
    engine::test::TempDir tmp_;
    const fs::path dir_ = tmp_.path();
};

TEST_F(KillDuringSave, EverySavedProjectSurvivesAndNoNameLacksItsRecord) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));

    // A whole run, undisturbed: how long a run takes, so the kills land inside one.
    fs::create_directories(dir_ / "calibrate" / "data");
    writeFile(dir_ / "calibrate" / "save.cws", saveScript(0));
    const auto t0 = Clock::now();
    const AppRun whole =
        runApp(dir_ / "calibrate" / "save.cws", dir_ / "calibrate" / "data", std::nullopt);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_EQ(reportedSaves(0, whole.out).size(), static_cast<std::size_t>(kSavesPerRun));

    // Independent libraries side by side, to keep the test's time down.
    std::vector<std::future<Lane>> lanes;
    for (int i = 0; i < kLanes; ++i)
        lanes.push_back(std::async(std::launch::async, killRuns,
                                   dir_ / ("lane" + std::to_string(i)), seed + i, span * 4 / 5,
                                   kKills / kLanes));
    int kills = 0, reported = 0;
    for (int i = 0; i < kLanes; ++i) {
        const Lane lane = lanes[i].get();
        for (const std::string& e : lane.errors) ADD_FAILURE() << "lane " << i << " " << e;
        if (lane.errors.empty()) {
            EXPECT_GE(lane.kills, kKills / kLanes)
                << "lane " << i << " after " << lane.runs << " runs";
        }
        kills += lane.kills;
        reported += lane.reported;
    }
    EXPECT_GE(kills, 20);
    EXPECT_GT(reported, 0);  // some kills came after saves began, or the test would show nothing
    RecordProperty("kills", kills);
    RecordProperty("reportedSaves", reported);
}

}  // namespace
