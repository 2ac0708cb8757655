#include "export/ObjText.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "export/FloatFormat.h"
#include "platform/core/WholeFile.h"

namespace cw {

static_assert(kG7MaxChars <= 16, "ObjText's scratch must cover the number formatter's");

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

// The thread that writes handed-over text into the file. `buffer` is held while it writes
// from the text's buffer, and by grow() while it moves it; `progress` guards the rest.
struct ObjText::Worker {
    std::mutex buffer;
    std::mutex progress;
    std::condition_variable changed;
    std::size_t handedOver = 0;
    bool last = false;    // no more text comes
    bool stop = false;    // give up: the text is abandoned
    bool failed = false;  // a write failed; error says why
    std::string error;
    std::thread thread;

    void run(ObjText& text, engine::WholeFileWriter& file) {
        std::size_t written = 0;
        for (;;) {
            std::size_t upto = 0;
            bool done = false;
            {
                std::unique_lock lock(progress);
                changed.wait(lock, [&] { return stop || last || handedOver > written; });
                if (stop) return;
                upto = handedOver;
                done = last;
            }
            if (upto > written) {
                std::lock_guard hold(buffer);
                std::string why;
                if (!file.append({text.buf_ + written, upto - written}, &why)) {
                    std::lock_guard lock(progress);
                    failed = true;
                    error = why;
                    return;
                }
                written = upto;
            }
            if (done) return;
        }
    }
};

ObjText::ObjText() = default;

ObjText::~ObjText() {
    if (worker_) {
        {
            std::lock_guard lock(worker_->progress);
            worker_->stop = true;
        }
        worker_->changed.notify_one();
        worker_->thread.join();
    }
    std::free(buf_);
}

void ObjText::handOver(bool last) {
    if (!worker_) {
        worker_ = std::make_unique<Worker>();
        Worker* w = worker_.get();
        engine::WholeFileWriter* f = file_;
        w->thread = std::thread([this, w, f] { w->run(*this, *f); });
    }
    {
        std::lock_guard lock(worker_->progress);
        worker_->handedOver = size_;
        worker_->last = last;
    }
    worker_->changed.notify_one();
    handedOver_ = size_;
}

bool ObjText::finishStream(std::string* error) {
    if (!file_) return true;
    std::string why;
    bool ok = true;
    if (worker_) {
        handOver(true);
        worker_->thread.join();
        ok = !worker_->failed;
        why = worker_->error;
        worker_.reset();
    } else {
        ok = file_->append(bytes(), &why);  // a small text: no thread for it
        handedOver_ = size_;
    }
    file_ = nullptr;
    if (!ok && error) *error = why;
    return ok;
}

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
    // A worker writing from the old buffer finishes that write first.
    std::unique_lock<std::mutex> hold;
    if (worker_) hold = std::unique_lock(worker_->buffer);
    if (size_) std::memcpy(next, buf_, size_);
    std::free(buf_);
    buf_ = next;
    cap_ = cap;
}

}  // namespace cw
