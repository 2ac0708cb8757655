/*
 * Registers the script commands that set the conditions of a snapshot (the permission answer, the
 * clock) and print as JSON what the share and gallery services hold for the script. The handlers
 * run later, when the script reaches their command, through references to the runner and its
 * world, so both have to outlive the commands. The clock goes further: it is a global function
 * that keeps reading this world's time after its command returns.
 */
#include "app/CaptureCommands.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "capture/LocalTime.h"
#include "platform/store/Storage.h"
#include "platform/core/World.h"
#include "platform/services/GallerySaver.h"
#include "platform/services/ShareSheet.h"

namespace cw {

namespace {

// A file inside the app data folder by its name there, so the output does not depend on
// where the data folder is; any other file by its full path.
std::string shownPath(engine::World& world, const std::string& file) {
    const std::filesystem::path root = world.get<engine::Storage>().appData().path();
    // Compares the paths as text, without touching the disk. With the root /d, /d/a/b.png gives
    // a/b.png, while /e/b.png gives ../e/b.png and is shown whole. The result is empty when no
    // relative path exists, so that is tested before its first part is read.
    const std::filesystem::path relative = std::filesystem::path(file).lexically_relative(root);
    if (relative.empty() || relative.begin()->string() == "..") return file;
    return relative.string();
}

}  // namespace

void addCaptureCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("set gallery-permission", [&world](const ScriptRunner::Line& l) {
        // A wrong number of words becomes the empty answer, which matches no choice and ends in
        // the usage error.
        const std::string answer = l.args.size() == 1 ? l.args[0] : "";
        engine::GalleryPermission permission;
        if (answer == "granted")
            permission = engine::GalleryPermission::Granted;
        else if (answer == "denied")
            permission = engine::GalleryPermission::Denied;
        else if (answer == "should-ask")
            permission = engine::GalleryPermission::ShouldAsk;
        else
            throw ScriptError("usage: set gallery-permission granted|denied|should-ask");
        world.get<engine::Gallery>().saver().setPermission(permission);
    });
    runner.addCommand("set clock", [&world](const ScriptRunner::Line& l) {
        // Local date and time; from here on the clock follows the script's frames.
        std::tm local{};
        // Catches text after the seconds: a well-formed line fills six fields, "12:00:00x" fills
        // seven and a short line fewer, so only exactly 6 passes.
        char tail = 0;
        if (std::sscanf(l.rest.c_str(), "%d-%d-%d %d:%d:%d%c", &local.tm_year, &local.tm_mon,
                        &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &tail) != 6)
            throw ScriptError("usage: set clock YYYY-MM-DD HH:MM:SS");
        // std::tm counts years from 1900 and months from 0: 2024-02-30 becomes 124, 1, 30.
        local.tm_year -= 1900;
        local.tm_mon -= 1;
        // Negative: mktime works out itself whether daylight saving applies on that date.
        local.tm_isdst = -1;
        // mktime rewrites its argument, so the fields as typed are kept for the comparison.
        const std::tm asked = local;
        const std::time_t start = std::mktime(&local);
        // mktime moves a date that does not exist (February 30, 25:00, an hour the clocks
        // skip) to one that does: a date that comes back changed is refused.
        if (start == static_cast<std::time_t>(-1) || local.tm_year != asked.tm_year ||
            local.tm_mon != asked.tm_mon || local.tm_mday != asked.tm_mday ||
            local.tm_hour != asked.tm_hour || local.tm_min != asked.tm_min ||
            local.tm_sec != asked.tm_sec)
            throw ScriptError("not a date: " + l.rest);
        // The clock is the start plus the whole seconds of world time since this command. The 1e-9
        // makes up for rounding in summed frame times: 2.9999999999 seconds would be floored to 2,
        // but counts as 3.
        const double since = world.time();
        capture_time::clock = [&world, start, since] {
            return start + static_cast<std::time_t>(std::floor(world.time() - since + 1e-9));
        };
    });
    runner.addCommand("print shares", [&runner, &world](const ScriptRunner::Line&) {
        for (const auto& s : world.get<engine::Shares>().takeOpened())
            runner.out() << nlohmann::ordered_json{{"file", shownPath(world, s.file)},
                                                   {"subject", s.subject},
                                                   {"text", s.text},
                                                   {"width", s.width},
                                                   {"height", s.height}}
                                .dump()
                         << '\n';
    });
    runner.addCommand("print gallery", [&runner, &world](const ScriptRunner::Line&) {
        for (const auto& g : world.get<engine::Gallery>().takeStored())
            runner.out() << nlohmann::ordered_json{{"album", g.album},
                                                   {"name", g.name},
                                                   {"width", g.width},
                                                   {"height", g.height}}
                                .dump()
                         << '\n';
    });
}

}  // namespace cw
