// The real app against stores and folders that fail: a file in the way, a read-only folder,
// a full disk and a failing flush (a preloaded shim, FailDisk), a lock held by another
// program, a damaged file; and exports whose writes fail. Each case checks what the user sees
// in the run and what a restart finds on disk.
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "AppProcess.h"
#include "support/ModelState.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using cw::test::AppProcess;
using nlohmann::json;

// Reads in binary, so the before and after comparisons below are byte for byte. A file that cannot
// be opened gives an empty string, the same as an empty file.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Adds a block in cell (x, -6.5) and saves the model as `name`; prints the state.
std::string saveScript(const std::string& name, float x) {
    // std::to_string writes six decimals, so 0.5f becomes "0.500000". The single print comes last,
    // after the save click, so a run of this script alone gives one state, and the tests count on
    // that number.
    return "scene Cubewright\ntap-grid " + std::to_string(x) +
           " -6.5\nclick openandCloseMenu\nwait 0.3\nclick openSavePanel\ntype inputField " + name +
           "\nclick saveName\nprint state\n";
}

// Runs straight after saveScript in the same session: it has to close the save panel before the
// menu can be used. delete#0 takes the top entry of the list, which is "kept" if the save before
// it failed. Its own print adds a second state.
const char* const kDeleteTopScript =
    "click cancelSavePanel\nclick openandCloseMenu\nwait 0.3\nclick delete#0\nprint state\n";

// What a restart shows: the state, the stored name list and the records asked for.
struct Stored {
    json state;
    // Comma-separated in the order saved, oldest first, while the state's projectList has the
    // newest first: "kept,new" here matches ["new","kept"] there.
    std::string names;
    // One entry for each project asked for, in the same order; an empty string means the store has
    // no record under that name.
    std::vector<std::string> records;
};

// Starts a second process without any fault options, so what it prints comes from the disk and not
// from the memory of the run under test. Rights and locks must be given back before the call,
// since a run that does not exit with 0 fails the test here.
Stored restart(const fs::path& dataDir, const std::vector<std::string>& projects) {
    std::string script = "print state\nprint prefs projectNames\n";
    for (const std::string& p : projects) script += "print project " + p + "\n";
    AppProcess app(dataDir.parent_path(), dataDir, "restart", script);
    EXPECT_EQ(app.finish(), 0) << app.err();
    Stored s;
    const auto states = app.states();
    if (!states.empty()) s.state = states.back();
    auto lines = app.lines();
    if (!lines.empty()) s.names = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) s.records.push_back(lines[i]);
    return s;
}

// A data folder holding the project "kept", saved by the app.
std::string makeKept(const fs::path& dataDir) {
    // The record is asked for last, so lines.back() is its text. Tests keep it as the reference
    // that a later restart has to match exactly.
    AppProcess app(dataDir.parent_path(), dataDir, "kept",
                   saveScript("kept", 0.5f) + "print project kept\n");
    // EXPECT and not ASSERT, because a fatal gtest assertion can stand only in a function that
    // returns void. The empty case is therefore handled by hand in the return.
    EXPECT_EQ(app.finish(), 0) << app.err();
    const auto lines = app.lines();
    EXPECT_FALSE(lines.empty());
    return lines.empty() ? std::string() : lines.back();
}

// An empty reason accepts whatever follows the prefix, since find("") gives 0; tests use that
// where the wording of the cause does not matter. A failed ASSERT leaves this helper but not the
// test that called it.
void expectNotice(const json& state, const std::string& reason) {
    ASSERT_TRUE(state.contains("storeProblem"));
    ASSERT_TRUE(state["storeProblem"].is_string()) << state.dump();
    const std::string notice = state["storeProblem"];
    // rfind with start 0 can match only at the very beginning, so this is a "starts with" check.
    EXPECT_EQ(notice.rfind("Projects cannot be saved: ", 0), 0u) << notice;
    EXPECT_NE(notice.find(reason), std::string::npos) << notice;
}

// The return converts the JSON array to strings and throws if the value is not an array of
// strings.
std::vector<std::string> toasts(const json& state) { return state["toasts"]; }

class StoreFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // Reachable by nobody, for the read-only case.
        fs::permissions(root_,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root_ / "data", fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::path data() const { return root_ / "data"; }
    static std::string shim(const char* variable, const char* text) {
        return std::string(variable) + "=" + text;
    }
    static AppProcess::Options faulty(const char* variable, const char* text) {
        return {{"LD_PRELOAD=" CW_FAIL_DISK_PATH, shim(variable, text)}, false, {}, {}};
    }
    engine::test::TempDir tmp_;
    const fs::path root_ = tmp_.path();
};

TEST_F(StoreFaults, FileInTheWayIsSaidOnEveryStartAndNothingIsSaved) {
    std::ofstream(root_ / "F") << "not a folder";
    const fs::path dir = root_ / "F" / "lib";
    // The second run shows that the notice is repeated on a later start and not given just once.
    for (int run = 0; run < 2; ++run) {
        AppProcess app(root_, dir, "save", saveScript("chair", 0.5f) + "scene Home\nprint state\n");
        ASSERT_EQ(app.finish(), 0) << app.err();
        const auto states = app.states();
        ASSERT_EQ(states.size(), 2u) << app.err();
        expectNotice(states[0], "Not a directory");
        EXPECT_EQ(toasts(states[0]), std::vector<std::string>{"Project could not be saved"});
        EXPECT_EQ(states[0]["projectList"], json::array());
        expectNotice(states[1], "Not a directory");  // on the home screen too
        EXPECT_EQ(states[1]["scene"], "Home");
    }
    EXPECT_EQ(bytesOf(root_ / "F"), "not a folder");
}

TEST_F(StoreFaults, ReadOnlyStoreIsSaidAndRefusesSaves) {
    const std::string kept = makeKept(data());
    const std::string before = bytesOf(data() / "prefs.sqlite3");
    fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    fs::permissions(data() / "prefs.sqlite3",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        AppProcess app(root_, data(), "ro", saveScript("new", 1.5f), {{}, true, {}, {}});
        ASSERT_EQ(app.finish(), 0) << app.err();
        const auto states = app.states();
        ASSERT_EQ(states.size(), 1u) << app.err();
        expectNotice(states[0], "read-only");
        EXPECT_EQ(toasts(states[0]), std::vector<std::string>{"Project could not be saved"});
    }
    fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(data() / "prefs.sqlite3", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(bytesOf(data() / "prefs.sqlite3") == before) << "the store was changed";
    const Stored after = restart(data(), {"kept", "new"});
    EXPECT_EQ(after.state["storeProblem"], nullptr);
    EXPECT_EQ(after.names, "kept");
    EXPECT_EQ(after.records, (std::vector<std::string>{kept, ""}));
}

TEST_F(StoreFaults, FullDiskOnAFreshFolderIsSaid) {
    AppProcess app(root_, data(), "full", saveScript("chair", 0.5f),
                   faulty("CW_FAIL_WRITES", "prefs.sqlite3"));
    ASSERT_EQ(app.finish(), 0) << app.err();
    const auto states = app.states();
    ASSERT_EQ(states.size(), 1u);
    expectNotice(states[0], "");
    EXPECT_EQ(toasts(states[0]), std::vector<std::string>{"Project could not be saved"});
    // This start has no shim, so an empty list means that the failed save left no name behind.
    EXPECT_EQ(restart(data(), {"chair"}).names, "");
}

TEST_F(StoreFaults, FullDiskDuringASaveOrDeleteLosesNothingAndClaimsNothing) {
    const std::string kept = makeKept(data());
    {
        // The journal is where a save's data goes first: it is what fills the disk.
        AppProcess app(root_, data(), "full", saveScript("new", 1.5f) + kDeleteTopScript,
                       faulty("CW_FAIL_WRITES", "prefs.sqlite3-wal"));
        ASSERT_EQ(app.finish(), 0) << app.err();
        const auto states = app.states();
        ASSERT_EQ(states.size(), 2u) << app.err();
        // The failed save must leave the list at "kept" alone; the delete that follows then aims
        // at "kept", and its failure must leave that entry in place too.
        EXPECT_EQ(toasts(states[0]), std::vector<std::string>{"Project could not be saved"});
        EXPECT_EQ(states[0]["projectList"], json::array({"kept"}));
        EXPECT_EQ(toasts(states[1]), std::vector<std::string>{"Project could not be deleted"});
        EXPECT_EQ(states[1]["projectList"], json::array({"kept"}));
    }
    const Stored after = restart(data(), {"kept", "new"});
    EXPECT_EQ(after.names, "kept");
    EXPECT_EQ(after.records, (std::vector<std::string>{kept, ""}));
}

// A flush that fails after the data reached the file: the app reads the outcome back, so
// what it says is what a restart finds, either way.
TEST_F(StoreFaults, FailedFlushIsReadBackBeforeTheUserIsTold) {
    const std::string kept = makeKept(data());
    // Kept outside the block so that what the user was told can be held against what the restart
    // finds.
    std::string said;
    json list;
    {
        AppProcess app(root_, data(), "flush", saveScript("new", 1.5f),
                       faulty("CW_FAIL_FSYNC", "prefs.sqlite3"));
        ASSERT_EQ(app.finish(), 0) << app.err();
        const auto states = app.states();
        ASSERT_EQ(states.size(), 1u);
        ASSERT_EQ(toasts(states[0]).size(), 1u);
        said = toasts(states[0])[0];
        list = states[0]["projectList"];
    }
    const Stored after = restart(data(), {"kept", "new"});
    // Either answer is accepted, since the data may or may not have held; each branch then
    // requires the list, the stored names and the record to agree with the toast.
    ASSERT_TRUE(said == "Project Saved" || said == "Project could not be saved") << said;
    if (said == "Project Saved") {
        EXPECT_EQ(list, json::array({"new", "kept"}));
        EXPECT_EQ(after.names, "kept,new");
        // There is no reference text for "new", so its record is only required to exist. at()
        // throws if the restart printed too few lines.
        EXPECT_FALSE(after.records.at(1).empty());
    } else {
        EXPECT_EQ(list, json::array({"kept"}));
        EXPECT_EQ(after.names, "kept");
        EXPECT_EQ(after.records.at(1), "");
    }
    EXPECT_EQ(after.records.at(0), kept);
}

TEST_F(StoreFaults, LockHeldByAnotherProgramIsWaitedForThenSaid) {
    const std::string kept = makeKept(data());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data() / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. Setting the exclusive
    // locking mode first shuts them out altogether, so the app meets the lock as soon as it uses
    // the store.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        AppProcess app(root_, data(), "locked", saveScript("new", 1.5f));
        ASSERT_EQ(app.finish(), 0) << app.err();
        const auto states = app.states();
        ASSERT_EQ(states.size(), 1u);
        expectNotice(states[0], "in use");
        EXPECT_EQ(toasts(states[0]), std::vector<std::string>{"Project could not be saved"});
    }
    // In exclusive locking mode the commit does not release the file lock; closing the connection
    // does. Both must come before the restart.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const Stored after = restart(data(), {"kept"});
    EXPECT_EQ(after.state["storeProblem"], nullptr);
    EXPECT_EQ(after.names, "kept");
    EXPECT_EQ(after.records.at(0), kept);
}

TEST_F(StoreFaults, DamagedFileIsSaidAndLeftAsItIs) {
    makeKept(data());
    const fs::path file = data() / "prefs.sqlite3";
    {
        // Everything in the file itself first, so the damage is not hidden by the journal.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Moves the journal's pages into the database and empties the journal. A copy of page 2
        // left there would be read in place of the damaged one.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite counts pages from 1, so with pages of 4096 bytes page 2 starts at offset 4096.
        // Page 1 with the file header stays whole, and the file still looks like a database.
        f.seekp(4096);  // the whole of page 2, header and all
        f << std::string(4096, '\x5a');
    }
    // Read after the block has closed the stream, so the damage has reached the file.
    const std::string before = bytesOf(file);
    AppProcess app(root_, data(), "damaged", saveScript("new", 1.5f) + "print log\n");
    ASSERT_EQ(app.finish(), 0) << app.err();
    const auto states = app.states();
    ASSERT_EQ(states.size(), 1u);
    expectNotice(states[0], "");
    EXPECT_EQ(toasts(states[0]), std::vector<std::string>{"Project could not be saved"});
    EXPECT_TRUE(bytesOf(file) == before) << "the damaged store was changed";
    bool logged = false;
    // The log text has a small "projects", unlike the notice shown to the user, so this looks for
    // a separate message.
    for (const std::string& line : app.lines())
        logged = logged || line.find("projects cannot be saved") != std::string::npos;
    EXPECT_TRUE(logged) << app.out();
}

// ---- The journal and saves while the store fails under a running app ----

// Taps while the store's lock is held by another connection, while its writes fail, or after
// the data folder was removed; then the fault ends (the folder stays gone), then a kill: the
// restore is the last model shown (with its undo and redo steps, but for the ones the removed
// file held), nothing of the taps made during the fault is lost, and the notice showed while
// the fault lasted.
TEST_F(StoreFaults, JournalKeepsEveryChangeThroughALockFailingWritesOrAGoneFolderAndAKill) {
    const fs::path healed = root_ / "healed.png";
    struct Case {
        const char* label;
        std::string faultOn, faultOff;
        AppProcess::Options options;
        const char* reason;
        bool removeFolder;  // while paused at the first state; the notice then stays
    };
    const Case cases[] = {
        {"lock held over several taps", "store-lock hold\n", "store-lock free\n", {},
         "in use by another program", false},
        // The fault shim: the store's writes fail until the script writes a file (its
        // screenshot), the disk healing at that line.
        {"journal writes failing", "", "screenshot " + healed.string() + "\n",
         {{"LD_PRELOAD=" CW_FAIL_DISK_PATH, "CW_FAIL_WRITES=prefs.sqlite3-wal",
           "CW_FAIL_UNTIL=" + healed.string()},
          false,
          {},
          {}},
         "changes are not being kept", false},
        {"data folder removed", "print state\nframes 600\n", "", {}, "was removed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ec;
        fs::remove(healed, ec);
        fs::remove_all(data(), ec);
        makeKept(data());
        const std::string script =
            "scene Cubewright\nframes 1\nanswer-recovery discardWork\ntap-grid 0.5 -6.5\n" +
            c.faultOn +
            "tap-grid 1.5 -6.5\nprint state\ntap-grid 2.5 -6.5\nclick undo\ntap-grid 3.5 "
            "-6.5\ntap-grid 3.5 -5.5\nprint state\n" +
            c.faultOff + "wait 1\nprint state\nframes 216000\n";
        std::vector<json> shown;
        {
            AppProcess app(root_, data(), "fault", script, c.options);
            if (c.removeFolder) {
                ASSERT_TRUE(app.readUntil("{\"scene\"")) << app.err();
                app.pause();
                fs::remove_all(data());
                app.resume();
            }
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.readUntil("{\"scene\"")) << app.err();
            shown = app.states();
            if (c.removeFolder) shown.erase(shown.begin());
        }  // killed here, in the middle of its long wait
        ASSERT_EQ(shown.size(), 3u);
        for (int i : {0, 1}) expectNotice(shown[i], c.reason);
        if (c.removeFolder)
            expectNotice(shown[2], c.reason);
        else
            EXPECT_EQ(shown[2]["storeProblem"], nullptr) << shown[2].dump();
        EXPECT_EQ(shown[2]["root"], "4");
        EXPECT_EQ(shown[2]["undo"], 4);
        EXPECT_EQ(shown[2]["redo"], 0);
        AppProcess check(root_, data(), "check",
                         "scene Cubewright\nframes 1\nanswer-recovery restoreWork\nframes "
                         "1\nprint state\n");
        ASSERT_EQ(check.finish(), 0) << check.err();
        const auto restored = check.states();
        ASSERT_EQ(restored.size(), 1u);
        EXPECT_EQ(cw::test::modelState(restored[0]), cw::test::modelState(shown[2]));
        // The undo and redo steps come back too, except those the lost file held.
        if (!c.removeFolder) {
            EXPECT_EQ(restored[0]["undo"], shown[2]["undo"]);
        }
    }
}

// A save while the store's file is gone (its folder removed) or another file has taken its
// place says the save failed, and the notice says why; nothing claims success.
TEST_F(StoreFaults, SavesIntoAStoreThatWentAwaySayTheyFailed) {
    struct Case {
        const char* label;
        void (*fault)(const fs::path& data);
        const char* reason;
    };
    const Case cases[] = {
        {"folder removed", [](const fs::path& d) { fs::remove_all(d); }, "was removed"},
        {"store file replaced",
         [](const fs::path& d) {
             fs::copy_file(d / "prefs.sqlite3", d / "copy");
             fs::rename(d / "copy", d / "prefs.sqlite3");
         },
         "another file took the store's place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeKept(data());
        {
            // Paused after its first state while the fault is made; the wide frames give the
            // pause room to land before the next tap.
            AppProcess app(root_, data(), "gone",
                           "scene Cubewright\nframes 1\nanswer-recovery discardWork\nprint "
                           "state\nframes 600\n" +
                               saveScript("new", 1.5f));
            ASSERT_TRUE(app.readUntil("{\"scene\"")) << app.err();
            app.pause();
            c.fault(data());
            app.resume();
            ASSERT_EQ(app.finish(), 0) << app.err();
            const auto states = app.states();
            ASSERT_EQ(states.size(), 2u);
            EXPECT_EQ(toasts(states[1]), std::vector<std::string>{"Project could not be saved"});
            expectNotice(states[1], c.reason);
        }
        fs::remove_all(data());
    }
}

// ---- Exports ----

const char* const kExportScript =
    "scene Cubewright\nframes 1\nanswer-recovery discardWork\ntap-grid 0.5 -6.5\nclick "
    "openandCloseMenu\nwait 0.3\nclick openExportChooser\nclick exportModel\nprint "
    "state\n";

// A folder that is missing gives an empty list through the error code. Sorted because directory
// order is unspecified.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(StoreFaults, FailedExportsLeaveNothingAndLeftoversOfKilledOnesGo) {
    fs::create_directories(data() / "Models");
    // A writer long gone (no such process) and one that runs (this test).
    const std::string gone = "Model_2020-01-01_00-00-00.obj.99999999.part";
    const std::string live = "Model_2020-01-01_00-00-01.obj." + std::to_string(getpid()) + ".part";
    std::ofstream(data() / "Models" / gone) << "half";
    std::ofstream(data() / "Models" / live) << "half";
    std::ofstream(data() / ("screenshot.png.99999999.part")) << "half";
    // An export killed after its MTL and texture, before its OBJ landed.
    std::ofstream(data() / "Models" / "Model_2020-01-01_00-00-02.mtl")
        << "newmtl Group_1\nmap_Kd 7.png\nillum 2\n\n";
    std::ofstream(data() / "Models" / "7.png") << "png";
    for (const char* variable : {"CW_FAIL_WRITES", "CW_FAIL_FSYNC"})
        for (const char* file : {".mtl.", ".obj.", ".png."}) {
            SCOPED_TRACE(std::string(variable) + " " + file);
            AppProcess app(root_, data(), "export", kExportScript, faulty(variable, file));
            ASSERT_EQ(app.finish(), 0) << app.err();
            const auto states = app.states();
            ASSERT_EQ(states.size(), 1u);
            if (std::string(file) == ".png.") {
                // A texture that cannot be written is only logged (the map line says null).
                EXPECT_NE(states[0]["alert"].get<std::string>().find("Save at"), std::string::npos);
                for (const std::string& f : filesIn(data() / "Models"))
                    if (f.ends_with(".obj") || f.ends_with(".mtl"))
                        fs::remove(data() / "Models" / f);
            } else {
                EXPECT_EQ(states[0]["alert"], "<size=12> Could not export the model.</size>");
            }
            EXPECT_EQ(filesIn(data() / "Models"), std::vector<std::string>{live});
        }
    EXPECT_FALSE(fs::exists(data() / "screenshot.png.99999999.part"));
}

// Whatever the data folder's path holds (here it is relative to where the app starts), the
// MTL names its texture by the file name beside it and never by a folder's path.
TEST_F(StoreFaults, ExportFromARelativeDataFolderNamesItsTexturesBesideTheMtl) {
    AppProcess app(root_, "rel/data", "export", kExportScript, {{}, false, root_, {}});
    ASSERT_EQ(app.finish(), 0) << app.err();
    const fs::path models = root_ / "rel" / "data" / "Models";
    std::string mtl;
    for (const std::string& f : filesIn(models))
        if (f.ends_with(".mtl")) mtl = bytesOf(models / f);
    const auto at = mtl.find("map_Kd ");
    ASSERT_NE(at, std::string::npos) << mtl;
    const std::string texture = mtl.substr(at + 7, mtl.find('\n', at) - at - 7);
    EXPECT_EQ(texture.find('/'), std::string::npos) << texture;
    EXPECT_EQ(mtl.find(root_.string()), std::string::npos) << mtl;
    EXPECT_TRUE(fs::exists(models / texture)) << texture;
    const auto states = app.states();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_NE(states[0]["alert"].get<std::string>().find("Save at " + models.string()),
              std::string::npos);
}

}  // namespace

namespace {

// The command line's refusals: an empty data folder would quietly mean the real one, and a
// folder or a device as the script ran nothing (or for ever) and exited 0.
TEST(CommandLine, EmptyDataFolderAndScriptsThatAreNoFilesAreRefused) {
    const engine::test::TempDir tmp;
    const fs::path err = tmp.path() / "err";
    // The arguments are shell text, which lets '' arrive as a real empty argument. Each call
    // overwrites the error file, so it holds the output of the latest command. There is no time
    // limit: a command that never ends would hang the test.
    auto exitOf = [&](const std::string& args) {
        const std::string command =
            std::string(CW_APP_PATH) + " " + args + " >/dev/null 2>" + err.string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // /dev/null is no regular file either, but the exit code of 2 tells this refusal from that of
    // a bad script, which gives 1.
    EXPECT_EQ(exitOf("--script /dev/null --headless --data-dir ''"), 2);
    const std::string data = " --data-dir " + (tmp.path() / "data").string();
    EXPECT_EQ(exitOf("--script " + tmp.path().string() + " --headless" + data), 1);
    EXPECT_NE(bytesOf(err).find(tmp.path().string() + ":0: the script is not a regular file"),
              std::string::npos)
        << bytesOf(err);
    EXPECT_EQ(exitOf("--script /dev/zero --headless" + data), 1);
}

}  // namespace
