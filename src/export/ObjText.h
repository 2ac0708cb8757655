// The growing byte buffer the OBJ text is built in. Writers ask for room (room(n): n bytes of
// text, plus the number formatter's scratch past them) and write through the Room it returns,
// which hands its end back to the text when it goes; debug builds check that no write passes
// the room asked for. Memory is not zero-filled, and large buffers ask for huge pages, so a
// 170 MB text costs little more than its own bytes.
// A text can also be streamed into a file while it is made: after streamTo(file), a worker
// thread writes each finished stretch (publish() hands them over, a few MB at a time), so the
// system's copying of the bytes runs beside the formatting of the next ones; finishStream()
// writes the rest and waits for the worker. The buffer never moves while the worker writes
// from it.
#pragma once

#include <cassert>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace engine {
class WholeFileWriter;
}

namespace cw {

class ObjText {
public:
    class Room;

    ObjText();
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

    // Streaming (see above). `file` is open and outlives the text's streaming; nothing of the
    // text may have been handed over before.
    void streamTo(engine::WholeFileWriter& file) { file_ = &file; }
    // Between writes: hands the text so far to the worker once enough has gathered.
    void publish() {
        if (file_ && size_ - handedOver_ >= kChunk) handOver(false);
    }
    // Writes what is left and waits for the worker; false (with *error) when a write failed.
    bool finishStream(std::string* error);

private:
    static constexpr std::size_t kChunk = std::size_t{4} << 20;
    struct Worker;
    void handOver(bool last);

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
    engine::WholeFileWriter* file_ = nullptr;
    std::size_t handedOver_ = 0;      // the text the worker has been told of
    std::unique_ptr<Worker> worker_;  // started at the first hand-over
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
