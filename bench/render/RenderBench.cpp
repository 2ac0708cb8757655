// The editor's frames on large models, through the app's own path: a project record opened as
// the project list opens it, then World::step (scene update, UI, draw) with the renderer on a
// headless EGL context, and glFinish. Models are solid boxes in ten colour groups
// (bench/support/BoxRecord.h). Ends with the target lines, measured side by side in this run:
//   frame_box_over_shell_100k    a frame of the 50 x 20 x 100 box against a frame of its outer
//                                blocks alone, which show the same picture;
//   idle_frame_cpu_100k_over_1k  our CPU time of a frame in which nothing changes, the 100k box
//                                against a 10 x 10 x 10 box: the main thread's, less what the GL
//                                driver spends inside the scene's draw calls (the software
//                                rasterizer shades vertices there; a GPU would); both printed;
//   faces_drawn_over_visible_100k  lattice faces the renderer sent in a frame of the 100k box
//                                at the default view, against the faces of the model that face
//                                the eye and reach into the view (counted here from the model);
//   app_bytes_per_block_100k     resident memory per block of the app after opening the box and
//                                one frame, minus that of the empty editor, each in a fresh
//                                process (this program started again with --resident N);
//   app_bytes_per_block_1m       the same for the 100 x 100 x 100 box, from the peak resident
//                                memory of each process (VmHWM), the empty editor's in this run;
//                                before it, where the bytes of the 1M box go, read in its process
//                                (the peak after each stage of the start, the heap, the parts
//                                that count their own bytes, the scene's objects).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/AppWorld.h"
#include "common/GlobalValues.h"
#include "editor/ModelLattice.h"
#include "editor/VoxelManager.h"
#include "platform/render/Camera.h"
#include "platform/render/LatticeModel.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/input/Input.h"
#include "support/BoxRecord.h"
#include "support/Offscreen.h"
#include "support/TempDir.h"

using namespace cw;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kProgram = "bench_render";

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The editor with `record` opened (an empty editor for ""), drawing offscreen, in a data
// folder of its own that goes with it.
struct Editor {
    engine::test::TempDir dir{"cw-bench-render-"};  // outlives the world that stores in it
    std::unique_ptr<engine::World> world;
    engine::FrameRenderer* renderer = nullptr;
    int blocks = 0;
    VoxelManager* vm = nullptr;

    // `stage` is called after each step of the start (its name), for a look at the memory.
    // The record is moved into place at its own size, as the project list hands over the one
    // it read from the store: a second copy held through the open, or the slack of a string
    // built by appending, would be counted as the app's.
    explicit Editor(std::string record, const std::function<void(const char*)>& stage = {}) {
        const auto after = [&stage](const char* name) {
            if (stage) stage(name);
        };
        record.shrink_to_fit();
        GlobalValues::reset();
        GlobalValues::isopenProject = !record.empty();
        GlobalValues::values = std::move(record);
        AppOptions options;
        options.dataDir = dir.path();
        world = makeAppWorld(options);
        renderer = bench::attachOffscreen(*world, kProgram);
        after("world");
        world->loadSceneNow("Cubewright");
        after("scene");
        frame();
        after("open");
        for (const auto& root : world->roots())
            if (auto* found = root->getComponentInChildren<VoxelManager>(true)) {
                vm = found;
                blocks = VoxelManager::readCounter(*vm->character);
            }
    }
    // One frame as the app runs it, finished on the GPU.
    void frame() {
        world->get<engine::Input>().beginFrame();
        world->step();
        if (renderer) renderer->finish();
    }
};

std::map<std::string, std::unique_ptr<Editor>> editors;

Editor& editor(const std::string& name) {
    auto& e = editors[name];
    if (!e) {
        if (name == "box_100k") e = std::make_unique<Editor>(bench::boxRecord());
        if (name == "shell_100k") e = std::make_unique<Editor>(bench::boxRecord(50, 20, 100, true));
        if (name == "box_1k") e = std::make_unique<Editor>(bench::boxRecord(10, 10, 10));
    }
    return *e;
}

void frame(benchmark::State& state, const std::string& name) {
    Editor& e = editor(name);
    if (!e.renderer) {
        state.SkipWithError("no EGL context");
        return;
    }
    for (auto _ : state) e.frame();
    state.counters["blocks"] = e.blocks;
    state.counters["draw_calls"] = e.renderer->scene().drawCalls();
    state.counters["faces"] = static_cast<double>(e.renderer->scene().latticeFaces());
}
BENCHMARK_CAPTURE(frame, box_1k, std::string("box_1k"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame, shell_100k, std::string("shell_100k"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frame, box_100k, std::string("box_100k"))->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Samples {
    std::vector<double> wall, cpu, ours;
};

// Wall time, main-thread CPU time and our share of it (without the driver's time inside the
// scene's draw calls) of `frames` idle frames, one value a frame.
void sample(Editor& e, int frames, Samples& s) {
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        const double c0 = threadCpuSeconds();
        e.frame();
        const double cpu = threadCpuSeconds() - c0;
        s.cpu.push_back(cpu);
        s.ours.push_back(cpu - e.renderer->scene().drawCallCpu());
        s.wall.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

// Whether any of the polygon `p` (clip space) is inside the view volume: the polygon clipped
// against each of its six planes in turn.
bool reachesView(std::vector<glm::vec4> p) {
    for (int plane = 0; plane < 6 && !p.empty(); ++plane) {
        const int axis = plane / 2;
        const float sign = plane % 2 ? -1.0f : 1.0f;
        const auto inside = [&](const glm::vec4& v) { return v.w + sign * v[axis]; };
        std::vector<glm::vec4> out;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const glm::vec4& a = p[i];
            const glm::vec4& b = p[(i + 1) % p.size()];
            const float da = inside(a), db = inside(b);
            if (da >= 0) out.push_back(a);
            if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
        }
        p = std::move(out);
    }
    return !p.empty();
}

// Faces of the editor's model that face the eye and reach into the view, as drawn now.
long facesFacingInView(Editor& e) {
    const engine::LatticeModel* model =
        e.vm ? e.vm->gameObject().getComponent<ModelLattice>()->model() : nullptr;
    const engine::Camera* camera = engine::Camera::main(*e.world);
    if (!model || !camera || !model->frame()) return -1;
    const glm::mat4 toWorld = model->frame()->transform().localToWorld();
    const glm::mat4 toClip = camera->projectionMatrix(engine::Camera::aspect(e.world->screen())) *
                             camera->viewMatrix() * toWorld;
    const glm::vec3 eye =
        glm::vec3(glm::inverse(toWorld) * glm::vec4(camera->transform().position(), 1.0f));
    long n = 0;
    model->forEachChunk([&](glm::ivec3 key, std::uint64_t) {
        const engine::LatticeModel::ChunkMesh mesh = model->buildChunk(key);
        for (std::size_t v = 0; v + 4 <= mesh.vertices.size(); v += 4) {
            const auto& corner = mesh.vertices[v];
            if (glm::dot(corner.normal, eye - corner.position) <= 0.0f) continue;
            std::vector<glm::vec4> quad;
            for (std::size_t k = 0; k < 4; ++k)
                quad.push_back(toClip * glm::vec4(mesh.vertices[v + k].position, 1.0f));
            n += reachesView(std::move(quad));
        }
    });
    return n;
}

long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

long heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>(heap.uordblks + heap.hblkhd);
}

void part(const std::string& name, long bytes) {
    std::printf("part %s %ld\n", name.c_str(), bytes);
}

long objectsUnder(const engine::GameObject& obj) {
    long n = 1;
    for (const auto& c : obj.children()) n += objectsUnder(*c);
    return n;
}

// The bytes the editor's block store says it holds, where the editor keeps one.
template <class Vm>
long storeBytes(const Vm& vm) {
    if constexpr (requires { vm.store().bytes(); })
        return static_cast<long>(vm.store().bytes());
    else
        return -1;
}

// Where the bytes of the running app go, after the line of totals: "part NAME BYTES" lines.
void residentParts(Editor& e) {
    const struct mallinfo2 heap = mallinfo2();
    part("rss_anon", statusKb("RssAnon:") * 1024);
    part("rss_file", statusKb("RssFile:") * 1024);
    part("heap_free_held", static_cast<long>(heap.fordblks));
    part("heap_mapped", static_cast<long>(heap.hblkhd));
    const auto& record = GlobalValues::values;
    part("record_text", record ? static_cast<long>(record->capacity()) : 0L);
    long objects = 0;
    for (const auto& root : e.world->roots()) objects += objectsUnder(*root);
    part("objects", objects);
    if (e.vm) {
        part("store", storeBytes(*e.vm));
        part("history", static_cast<long>(e.vm->history.bytes()));
        // The vertex and index buffers of the lattice's chunks as the renderer uploads them:
        // the GL driver keeps a copy of each (in this process, on a software rasterizer).
        if (const auto* lattice = e.vm->gameObject().getComponent<ModelLattice>()) {
            if (const engine::LatticeModel* model = lattice->model()) {
                long meshes = 0;
                model->forEachChunk([&](glm::ivec3 key, std::uint64_t) {
                    const auto mesh = model->buildChunk(key);
                    meshes += static_cast<long>(mesh.vertices.size() *
                                                    sizeof(engine::LatticeModel::Vertex) +
                                                mesh.indices.size() * sizeof(std::uint32_t));
                });
                part("chunk_meshes", meshes);
                part("lattice_chunks", static_cast<long>(model->chunkCount()));
                part("lattice_cells", static_cast<long>(model->blockCount()));
            }
        }
    }
    // What of the resident memory is free heap the allocator kept: handed back, it is gone.
    malloc_trim(0);
    part("rss_after_trim", statusKb("VmRSS:") * 1024);
}

// The child: the editor with a box of `blocks` (0: empty, 1000000: the 100^3 box, else the 100k
// one), one frame, then its resident bytes, the heap's bytes in use, its blocks and its peak
// resident bytes on stdout, then where they go (residentParts).
int residentChild(int blocks) {
    std::vector<std::pair<std::string, long>> stages;
    const auto stage = [&stages](const char* name) {
        stages.emplace_back(std::string("peak_") + name, statusKb("VmHWM:") * 1024);
        stages.emplace_back(std::string("heap_") + name, heapInUse());
    };
    std::unique_ptr<Editor> e;
    if (blocks == 0)
        e = std::make_unique<Editor>("", stage);
    else if (blocks >= 1000000)
        e = std::make_unique<Editor>(bench::boxRecord(100, 100, 100), stage);
    else
        e = std::make_unique<Editor>(bench::boxRecord(), stage);
    if (!e->renderer) return 1;
    e->frame();
    std::printf("%ld %ld %d %ld\n", statusKb("VmRSS:") * 1024, heapInUse(), e->blocks,
                statusKb("VmHWM:") * 1024);
    for (const auto& [name, bytes] : stages) part(name, bytes);
    residentParts(*e);
    std::fflush(stdout);
    std::error_code ec;
    fs::remove_all(e->dir.path(), ec);  // the exit below runs no destructor
    std::_Exit(0);  // what is measured is the running app, not its teardown
}

struct Resident {
    long bytes = -1;
    long heap = -1;
    int blocks = 0;
    long peak = -1;
    std::map<std::string, long> parts;  // residentParts' lines
    long at(const std::string& name) const {
        const auto it = parts.find(name);
        return it == parts.end() ? -1 : it->second;
    }
};

Resident residentOf(int blocks) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string n = std::to_string(blocks);
        execl("/proc/self/exe", kProgram, "--resident", n.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Resident r;
    if (std::sscanf(out.c_str(), "%ld %ld %d %ld", &r.bytes, &r.heap, &r.blocks, &r.peak) != 4)
        return {};
    std::istringstream lines(out);
    std::string line;
    char name[64];
    long value = 0;
    while (std::getline(lines, line))
        if (std::sscanf(line.c_str(), "part %63s %ld", name, &value) == 2) r.parts[name] = value;
    return r;
}

// Where the bytes of `model` go against the empty editor's, in MB and bytes a block.
void printWhereTheBytesGo(const Resident& model, const Resident& empty) {
    const double n = model.blocks > 0 ? model.blocks : 1;
    const auto mb = [](long b) { return b / 1e6; };
    const auto diff = [&](const std::string& part) {
        const long a = model.at(part), b = empty.at(part);
        return a < 0 || b < 0 ? 0L : a - b;
    };
    std::printf("where the bytes go, %d blocks against the empty editor (MB; bytes a block of "
                "the difference):\n",
                model.blocks);
    const std::pair<const char*, const char*> stages[] = {
        {"world", "the app's world and GL (the record to open in memory)"},
        {"scene", "the editor scene loaded"},
        {"open", "the open and the first frame"}};
    for (const auto& [key, what] : stages) {
        const std::string peak = std::string("peak_") + key, heap = std::string("heap_") + key;
        std::printf("  after %s: peak resident %.1f (empty %.1f, %+.0f a block), heap in use "
                    "%.1f (empty %.1f, %+.0f a block)\n",
                    what, mb(model.at(peak)), mb(empty.at(peak)), diff(peak) / n,
                    mb(model.at(heap)), mb(empty.at(heap)), diff(heap) / n);
    }
    std::printf("  a frame later: resident %.1f (anon %.1f, files %.1f), %.1f below the peak "
                "(what the open needed only for a while: %.0f a block)\n",
                mb(model.bytes), mb(model.at("rss_anon")), mb(model.at("rss_file")),
                mb(model.peak - model.bytes), (model.peak - model.bytes) / n);
    std::printf("  heap in use %.1f (empty %.1f, %+.0f a block); free heap kept %.1f (%.0f a "
                "block), of which resident %.1f (given back by malloc_trim)\n",
                mb(model.heap), mb(empty.heap), (model.heap - empty.heap) / n,
                mb(model.at("heap_free_held")), model.at("heap_free_held") / n,
                mb(model.bytes - model.at("rss_after_trim")));
    const long store = model.at("store");
    const long named[] = {model.at("record_text"), store < 0 ? 0 : store, model.at("history"),
                          model.at("chunk_meshes")};
    long namedSum = 0;
    for (long b : named) namedSum += b < 0 ? 0 : b;
    char storeText[64] = "none (blocks are scene objects)";
    if (store >= 0)
        std::snprintf(storeText, sizeof storeText, "%.1f (%.0f a block)", mb(store), store / n);
    std::printf("  record text kept %.1f (%.0f a block); block store %s; edit history %.1f; "
                "chunk meshes (vertex and index buffers, %ld chunks) %.1f (%.0f a block)\n",
                mb(model.at("record_text")), model.at("record_text") / n, storeText,
                mb(model.at("history")), model.at("lattice_chunks"), mb(model.at("chunk_meshes")),
                model.at("chunk_meshes") / n);
    std::printf("  scene objects %ld (empty %ld); lattice cells %ld; heap not named above %.1f "
                "(%.0f a block)\n",
                model.at("objects"), empty.at("objects"), model.at("lattice_cells"),
                mb(model.heap - empty.heap - namedSum), (model.heap - empty.heap - namedSum) / n);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--resident") return residentChild(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!bench::offscreenSurface(kProgram)) return 1;

    Editor& box = editor("box_100k");
    Editor& shell = editor("shell_100k");
    Editor& small = editor("box_1k");
    // Side by side, interleaved, so a slow moment of the machine hits all of them.
    Samples big, hollow, little;
    for (int round = 0; round < 10; ++round) {
        sample(box, 5, big);
        sample(shell, 5, hollow);
        sample(small, 5, little);
    }
    const auto& scene = box.renderer->scene();
    std::printf("frame (update, UI, draw, glFinish), median of %zu: 100k box %.2f ms (%d blocks), "
                "its shell %.2f ms (%d blocks), 1k box %.2f ms\n",
                big.wall.size(), median(big.wall) * 1e3, box.blocks, median(hollow.wall) * 1e3,
                shell.blocks, median(little.wall) * 1e3);
    std::printf("main-thread CPU of an idle frame: 100k box %.3f ms (%.3f ms of it ours, the rest "
                "the driver's inside draw calls), 1k box %.3f ms (%.3f ms ours)\n",
                median(big.cpu) * 1e3, median(big.ours) * 1e3, median(little.cpu) * 1e3,
                median(little.ours) * 1e3);
    std::printf("100k box: %d draw calls, %ld faces drawn, %d chunk meshes rebuilt in an idle "
                "frame; shell: %ld faces\n",
                scene.drawCalls(), scene.latticeFaces(), scene.chunksBuilt(),
                shell.renderer->scene().latticeFaces());
    const long facing = facesFacingInView(box);
    const double facesRatio =
        facing > 0 ? static_cast<double>(scene.latticeFaces()) / static_cast<double>(facing) : -1.0;
    std::printf("100k box at the default view: %ld faces sent, %ld of the model's faces face the "
                "eye in view\n",
                scene.latticeFaces(), facing);
    // One tap on the box adds a block; it grows in drawn on its own, then settles into its
    // chunk, whose faces (and those of the chunks it borders on) are built again.
    {
        auto& input = box.world->get<engine::Input>();
        const glm::vec2 p{270.0f, 480.0f};
        input.beginFrame();
        input.touchDown(7, p);
        box.world->step();
        input.beginFrame();
        input.touchUp(7, p);
        box.world->step();
        box.renderer->finish();
        int built = 0;
        double slowest = 0.0;
        for (int i = 0; i < 15; ++i) {
            const auto t0 = Clock::now();
            box.frame();
            slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - t0).count());
            built += box.renderer->scene().chunksBuilt();
        }
        std::printf("a tap on the 100k box: %d chunk meshes rebuilt while the new block settled, "
                    "slowest of those frames %.2f ms (idle %.2f ms)\n",
                    built, slowest * 1e3, median(big.wall) * 1e3);
    }
    editors.clear();

    const Resident empty = residentOf(0), full = residentOf(100000);
    const double perBlock = full.blocks > 0 && empty.bytes > 0 && full.bytes > 0
                                ? static_cast<double>(full.bytes - empty.bytes) / full.blocks
                                : -1.0;
    std::printf("resident: empty editor %.1f MB, 100k box %.1f MB (heap in use %.1f MB and "
                "%.1f MB: %.0f bytes a block)\n",
                empty.bytes / 1e6, full.bytes / 1e6, empty.heap / 1e6, full.heap / 1e6,
                full.blocks > 0 ? static_cast<double>(full.heap - empty.heap) / full.blocks : -1.0);

    const Resident million = residentOf(1000000);
    const double perBlock1m = million.blocks > 0 && empty.peak > 0 && million.peak > 0
                                  ? static_cast<double>(million.peak - empty.peak) / million.blocks
                                  : -1.0;
    std::printf("peak resident: empty editor %.1f MB, 1M box %.1f MB (%d blocks)\n",
                empty.peak / 1e6, million.peak / 1e6, million.blocks);
    if (million.blocks > 0) printWhereTheBytesGo(million, empty);

    std::printf("target frame_box_over_shell_100k: %.2f (goal: <= 1.2)\n",
                median(big.wall) / median(hollow.wall));
    std::printf("target idle_frame_cpu_100k_over_1k: %.2f (goal: <= 1.5)\n",
                median(big.ours) / median(little.ours));
    std::printf("target faces_drawn_over_visible_100k: %.2f (goal: <= 2.5)\n", facesRatio);
    std::printf("target app_bytes_per_block_100k: %.0f (goal: <= 600)\n", perBlock);
    std::printf("target app_bytes_per_block_1m: %.0f (goal: <= 120)\n", perBlock1m);
    return 0;
}
