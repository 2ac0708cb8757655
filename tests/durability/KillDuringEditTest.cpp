// Kills the real app with SIGKILL at random moments of a scripted editing session (adds in two
// colours, a texture change, undo and redo, erases, paints, a recolour and a merge through the
// pick tool), then starts it again on the same data folder and restores the offered work. The
// restored model must be the one printed after the last step the killed run printed, or the
// one after it (the step whose journal entry was committed just before the kill), never a
// torn one, with that step's undo and redo steps.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KilledRun.h"
#include "support/ModelState.h"
#include "support/TempDir.h"

namespace {

using namespace durability;
using Json = nlohmann::json;

constexpr int kKills = 20;    // in all
constexpr int kLanes = 5;     // sessions killed side by side
constexpr int kMaxRuns = 40;  // per lane: a bound even when kills keep missing

std::string cell(int k) {
    return std::to_string(k % 8 - 3.5) + " 0 " + std::to_string(-6.5 - (k / 8));
}

std::string editScript() {
    std::string s = "scene Cubewright\nframes 1\nanswer-recovery discardWork\nprint state\n";
    auto step = [&](const std::string& lines) { s += lines + "\nprint state\n"; };
    auto grid = [&](int k) {
        step("tap-grid " + std::to_string(k % 8 - 3.5) + " " + std::to_string(-6.5 - k / 8));
    };
    for (int k = 0; k < 8; ++k) grid(k);
    s += "click openColoringPanel\npick 1 0 0\nclick ok\n";
    for (int k = 8; k < 12; ++k) grid(k);
    step("click changeTexture");
    step("click undo");
    step("click undo");
    step("click redo");
    s += "click modeSelection\n";  // erase
    step("tap-block " + cell(3) + " up");
    step("tap-block " + cell(9) + " up");
    s += "click modeSelection\n";  // paint, in red
    step("tap-block " + cell(0) + " up");
    step("tap-block " + cell(1) + " up");
    s += "click modeSelection\n";  // draw
    // Recolour the first colour in place, then merge red into it.
    step("click colorPickerSelection\ntap-block " + cell(5) + " up\npick 0 0 1\nclick ok");
    step("click colorPickerSelection\ntap-block " + cell(8) + " up\npick 0 0 1\nclick ok");
    for (int k = 12; k < 16; ++k) grid(k);
    return s;
}

// The model's part of a printed state, with the undo and redo steps: a restore brings back
// the history too.
Json model(const std::string& line) {
    const Json s = Json::parse(line, nullptr, false);
    if (s.is_discarded()) return Json();
    Json m = cw::test::modelState(s);
    m["undo"] = s["undo"];
    m["redo"] = s["redo"];
    return m;
}

struct Lane {
    int kills = 0;
    std::vector<std::string> errors;
};

Lane killRuns(const fs::path& dir, unsigned seed, std::chrono::microseconds window,
              const std::vector<Json>& whole, int kills) {
    Lane lane;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, window.count());
    std::ofstream(dir / "edit.cws") << editScript();
    std::ofstream(dir / "check.cws")
        << "scene Cubewright\nframes 1\nanswer-recovery restoreWork\nframes 1\nprint state\n";
    for (int run = 0; lane.kills < kills && run < kMaxRuns && lane.errors.empty(); ++run) {
        const fs::path data = dir / ("data" + std::to_string(run));
        fs::create_directories(data);
        const AppRun r = runApp(dir / "edit.cws", data, std::chrono::microseconds(moment(random)));
        if (!r.killed) continue;
        ++lane.kills;
        const std::vector<std::string> printed = lines(r.out);
        for (std::size_t i = 0; i < printed.size() && i < whole.size(); ++i)
            if (model(printed[i]) != whole[i])
                lane.errors.push_back("run " + std::to_string(run) + " printed another step " +
                                      std::to_string(i) + " than the whole run");
        const AppRun check = runApp(dir / "check.cws", data, std::nullopt);
        const std::vector<std::string> out = lines(check.out);
        if (check.exitCode != 0 || out.size() != 1) {
            lane.errors.push_back("run " + std::to_string(run) + ": the check failed:\n" +
                                  check.out);
            continue;
        }
        const Json restored = model(out[0]);
        const std::size_t n = printed.size();
        const std::size_t last = n == 0 ? 0 : n - 1;
        const bool ok =
            restored == whole[last] || (last + 1 < whole.size() && restored == whole[last + 1]);
        if (!ok)
            lane.errors.push_back("run " + std::to_string(run) + " killed after " +
                                  std::to_string(n) + " printed states restored " +
                                  restored.dump());
        if (Json::parse(out[0])["recovery"] != false)
            lane.errors.push_back("run " + std::to_string(run) + ": the offer stayed");
        fs::remove_all(data);
    }
    return lane;
}

}  // namespace

TEST(KillDuringEdit, RestoreGivesTheLastPrintedStepOrTheNextNeverATornModel) {
    engine::test::TempDir tmp;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));

    // The whole session, undisturbed: every step's model, and how long a run takes.
    const fs::path calibrate = tmp.path() / "calibrate";
    fs::create_directories(calibrate / "data");
    std::ofstream(calibrate / "edit.cws") << editScript();
    const auto t0 = Clock::now();
    const AppRun whole = runApp(calibrate / "edit.cws", calibrate / "data", std::nullopt);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    std::vector<Json> steps;
    for (const std::string& l : lines(whole.out)) steps.push_back(model(l));
    ASSERT_GT(steps.size(), 20u);
    // Each printed step differs from the one before, so the check tells them apart.
    for (std::size_t i = 1; i < steps.size(); ++i) ASSERT_NE(steps[i], steps[i - 1]) << i;

    std::vector<std::future<Lane>> lanes;
    for (int i = 0; i < kLanes; ++i) {
        const fs::path dir = tmp.path() / ("lane" + std::to_string(i));
        fs::create_directories(dir);
        lanes.push_back(
            std::async(std::launch::async, killRuns, dir, seed + i, span, steps, kKills / kLanes));
    }
    int kills = 0;
    for (int i = 0; i < kLanes; ++i) {
        const Lane lane = lanes[i].get();
        for (const std::string& e : lane.errors) ADD_FAILURE() << "lane " << i << " " << e;
        kills += lane.kills;
    }
    EXPECT_GE(kills, kKills);
    RecordProperty("kills", kills);
}
