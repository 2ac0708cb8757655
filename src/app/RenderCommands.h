// Session-script commands of the snapshot panel's pictures: render SAMPLES [SEED],
// turntable FRAMES, wait-render (until the running one has finished) and print render.
#pragma once

namespace cw {

class ScriptRunner;

void addRenderCommands(ScriptRunner& runner);

}  // namespace cw
