// Inputs kept from fuzzing the record reader (fuzz/RecordFuzz.cpp), rerun with the fuzz
// target's own check of the outcome. They are the shapes the fuzzer reached that the tables
// of RecordGrammarTest do not hold: numbers the writer never makes, huge values, repeated
// colours, bytes that are not text.
#include "support/RecordOutcome.h"
#include "support/EditorFixture.h"
#include "projects/RecordReader.h"

using namespace cw;

namespace {

using namespace std::string_literals;

struct Finding {
    std::string record;
    bool opens;  // a whole model; otherwise the empty editor with the toast
};

const Finding kFindings[] = {
    {"1A76E6/0,-0.002,-0|4", true},                            // negative zeros write back as 0.00
    {"1A80E6/-0.50,2.00,-444444444444444444440.51|4", false},  // far beyond any model's reach
    // Once read as a model whose first tap crashed the bounds tree (infinite areas).
    {"FF0000/0.50,0.00,100000000000000000000000.50|0", false},
    {"FF0000/1000000.50,0.00,0.50|0", false},  // just past the bound
    {"FF0000/-999999.50,0.00,999999.50|0", true},
    {"66CC49/0.50,0.,0.0|504600660", true},      // no such texture
    {"1A80E6/-09999999.50,2.00,-.50|4", false},  // leading zeros, and past the bound
    {"1A80E6/-0999999.50,2.00,-.50|4", true},    // leading zeros, no digit before "."
    {"66CC49/0.50,0.0,0.50^FDFFFF/-3.,00.,0.50^FDFFFF/-3.,00.0,8.50|0", true},  // one colour twice
    {"FF0000/0,nan:0n|1", false},
    {"50|99999999999999997", false},
    {"FF0000/00,0.00,\x01\0\0"s
     "0|3",
     false},  // control bytes and NULs
    {"1A80E6/-1.50,2.00,-0^0000FF/0.\xff\xff\xff\xff"
     "06\0\0\0\xd1\xd1\xd1"
     "57|7"s,
     false},
    {"FF0000/0.50,0:1.56,0.00,0.50^0000FF/0.50,|.00,0.1\0"
     "50:3"s,
     false},
    {"\0\0\0\xce|9999999999/="s, false},
};

class RecordFuzzFindings : public EditorFixture {};

TEST_F(RecordFuzzFindings, OpenWholeOrNotAtAll) {
    for (const Finding& f : kFindings) {
        EXPECT_EQ(readProjectRecord(f.record).ok(), f.opens) << "record '" << f.record << "'";
        EXPECT_EQ(checkRecordOutcome(world(), f.record), "") << "record '" << f.record << "'";
    }
}

}  // namespace
