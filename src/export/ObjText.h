// The growing byte buffer the OBJ text is built in. Writers ask for room (room(n): n bytes of
// text, plus the number formatter's scratch past them) and write through the Room it returns,
// which hands its end back to the text when it goes; debug builds check that no write passes
// the room asked for. Memory is not zero-filled, and large buffers ask for huge pages, so a
// 170 MB text costs little more than its own bytes.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

namespace cw {

class ObjText {
public:
    class Room;

    ObjText() = default;
    ~ObjText();
    ObjText(const ObjText&) = delete;
    ObjText& operator=(const ObjText&) = delete;

    // Room for `bytes` of text at the end. Only one Room at a time.
    Room room(std::size_t bytes);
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
    // The end of the text, with `bytes` and the scratch free after it.
    char* makeRoom(std::size_t bytes) {
        if (cap_ - size_ < bytes + kScratch) grow(size_ + bytes + kScratch);
        return buf_ + size_;
    }
    void grow(std::size_t need);

    char* buf_ = nullptr;
    std::size_t size_ = 0;
    std::size_t cap_ = 0;
};

class ObjText::Room {
public:
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    ~Room() { text_.size_ = static_cast<std::size_t>(at_ - text_.buf_); }

    void put(char c) {
        assert(at_ < end_ && "ObjText::Room: a write past the room asked for");
        *at_++ = c;
    }
    void put(std::string_view s) {
        assert(s.size() <= static_cast<std::size_t>(end_ - at_) &&
               "ObjText::Room: a write past the room asked for");
        std::memcpy(at_, s.data(), s.size());
        at_ += s.size();
    }
    // Writes through a formatter `char* format(char* at)` that returns the end of its text
    // and may overwrite up to kScratch bytes past it.
    template <class Format>
    void write(Format&& format) {
        at_ = format(at_);
        assert(at_ <= end_ && "ObjText::Room: a write past the room asked for");
    }

private:
    friend class ObjText;
    Room(ObjText& text, char* at, std::size_t bytes) : text_(text), at_(at), end_(at + bytes) {}

    ObjText& text_;
    char* at_;
    char* end_;
};

inline ObjText::Room ObjText::room(std::size_t bytes) {
    return Room(*this, makeRoom(bytes), bytes);
}

}  // namespace cw
