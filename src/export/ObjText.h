// The growing byte buffer the OBJ text is built in, written through raw pointers: room(n)
// promises n bytes (plus the number formatter's scratch) past the end, the caller writes and
// hands the new end back with setEnd. Memory is not zero-filled, and large buffers ask for
// huge pages, so a 170 MB text costs little more than its own bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace cw {

class ObjText {
public:
    ObjText() = default;
    ~ObjText();
    ObjText(const ObjText&) = delete;
    ObjText& operator=(const ObjText&) = delete;

    char* room(std::size_t more) {
        more += kScratch;
        if (cap_ - size_ < more) grow(size_ + more);
        return buf_ + size_;
    }
    void setEnd(const char* end) { size_ = static_cast<std::size_t>(end - buf_); }
    void append(std::string_view s);
    // Copies `length` bytes that were written earlier, starting at offset `from`, to the end.
    void repeat(std::size_t from, std::size_t length);
    std::size_t size() const { return size_; }
    std::span<const char> bytes() const { return {buf_, size_}; }
    // One allocation of about the final size up front: growing by copies touches (and faults
    // in) about twice the memory of the text.
    void reserve(std::size_t bytes) {
        if (bytes > cap_) grow(bytes);
    }

private:
    static constexpr std::size_t kScratch = 16;  // at least kG7MaxChars
    void grow(std::size_t need);

    char* buf_ = nullptr;
    std::size_t size_ = 0;
    std::size_t cap_ = 0;
};

}  // namespace cw
