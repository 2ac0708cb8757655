#pragma once

namespace cw {

// The editor's tool modes; the tool button cycles the first three.
enum class Modes { Draw = 0, Erase = 1, singleBlockColor = 2, multipleColor = 3 };

const char* modeName(Modes m);

}  // namespace cw
