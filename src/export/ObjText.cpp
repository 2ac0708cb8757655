#include "export/ObjText.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "export/FloatFormat.h"

namespace cw {

static_assert(kG7MaxChars <= 16, "ObjText's scratch must cover the number formatter's");

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

ObjText::~ObjText() { std::free(buf_); }

void ObjText::append(std::string_view s) {
    std::memcpy(makeRoom(s.size()), s.data(), s.size());
    size_ += s.size();
}

void ObjText::repeat(std::size_t from, std::size_t length) {
    char* p = makeRoom(length);  // may move the buffer: the source is taken afterwards
    std::memcpy(p, buf_ + from, length);
    size_ += length;
}

void ObjText::grow(std::size_t need) {
    std::size_t cap = cap_ ? cap_ * 2 : std::size_t{1} << 16;
    while (cap < need) cap *= 2;
    char* next = nullptr;
    if (cap >= kHugePage) {
        // Whole huge pages: one fault per 2 MB instead of one per 4 KB.
        cap = (cap + kHugePage - 1) / kHugePage * kHugePage;
        next = static_cast<char*>(std::aligned_alloc(kHugePage, cap));
#ifdef MADV_HUGEPAGE
        if (next) ::madvise(next, cap, MADV_HUGEPAGE);
#endif
    } else {
        next = static_cast<char*>(std::malloc(cap));
    }
    if (!next) throw std::bad_alloc();
    if (size_) std::memcpy(next, buf_, size_);
    std::free(buf_);
    buf_ = next;
    cap_ = cap;
}

}  // namespace cw
