// Loads a record into a freshly started editor, the way opening a project does, and checks
// that the outcome is one of the two allowed: the whole model the reader parsed (counters,
// lists, swatches, current group, and a record that writes back as the parsed one), or, for
// a record that does not parse, an empty editor, the "could not be opened" toast and the
// stored record untouched. A model that opened is then tapped and saved: it keeps its rules
// (one group per colour, counters, parallel lists) and the save stores exactly its record.
// Shared by the fuzz target and the regression tests.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace cw {

// Makes the app world once per process (data in a private temporary folder).
engine::World& recordOutcomeWorld();

// "" when the editor in `world` (if one is loaded) keeps the rules of every model.
std::string checkEditorRules(engine::World& world);

// "" when the outcome holds; otherwise what was wrong.
std::string checkRecordOutcome(engine::World& world, std::string_view record);

}  // namespace cw
