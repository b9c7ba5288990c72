#include "zip/virtual_memory_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "zip/zip_exceptions.h"
#include "zip/zip_utils.h"

namespace zip {

TArVirtualMemoryStream::TArVirtualMemoryStream() {
    auto p = std::make_unique<Page>();
    std::memset(p->data, 0, kPageSize);
    cache_ = p.get();
    p->lru = lru_.insert(lru_.end(), cache_);
    pages_.emplace(0, std::move(p));
}

TArVirtualMemoryStream::~TArVirtualMemoryStream() {
    if (swapFd_ >= 0) ::close(swapFd_);
    if (!swapName_.empty()) ::unlink(swapName_.c_str());
}

void TArVirtualMemoryStream::Touch(Page& p) { lru_.splice(lru_.end(), lru_, p.lru); }

// Writes the least recently used pages out (when dirty) and releases them until at most
// `pages` remain.
void TArVirtualMemoryStream::EvictTo(int64_t pages) {
    while (static_cast<int64_t>(pages_.size()) > pages && !lru_.empty()) {
        Page* victim = lru_.front();
        SwapOut(*victim);
        lru_.pop_front();
        if (cache_ == victim) cache_ = nullptr;
        pages_.erase(victim->offset);
    }
}

void TArVirtualMemoryStream::OpenSwapFile() {
    swapName_ = MakeTempFileName(swapDir_);
    swapFd_ = swapName_.empty() ? -1 : ::open(swapName_.c_str(), O_RDWR | O_CLOEXEC);
    if (swapFd_ < 0) {
        std::string name = swapName_;
        if (!swapName_.empty()) ::unlink(swapName_.c_str());
        swapName_.clear();
        throw EArVMSErrorOpenSwap(name);
    }
    swapSize_ = 0;
}

void TArVirtualMemoryStream::SwapOut(Page& p) {
    if (!p.dirty) return;
    if (swapFd_ < 0) OpenSwapFile();
    if (::lseek(swapFd_, p.offset, SEEK_SET) != p.offset) throw EArVMSSeekFail(swapName_);
    size_t done = 0;
    while (done < static_cast<size_t>(kPageSize)) {
        ssize_t n = ::write(swapFd_, p.data + done, kPageSize - done);
        if (n <= 0) throw EArVMSWriteFail(kPageSize, swapName_);
        done += static_cast<size_t>(n);
    }
    swapSize_ = std::max<int64_t>(swapSize_, p.offset + kPageSize);
    p.dirty = false;
}

void TArVirtualMemoryStream::SwapIn(Page& p) {
    if (::lseek(swapFd_, p.offset, SEEK_SET) != p.offset) throw EArVMSSeekFail(swapName_);
    size_t done = 0;
    while (done < static_cast<size_t>(kPageSize)) {
        ssize_t n = ::read(swapFd_, p.data + done, kPageSize - done);
        if (n <= 0) throw EArVMSReadFail(kPageSize, swapName_);
        done += static_cast<size_t>(n);
    }
}

TArVirtualMemoryStream::Page* TArVirtualMemoryStream::PageFor(int64_t offset) {
    if (cache_ && cache_->offset == offset) return cache_;
    auto it = pages_.find(offset);
    if (it != pages_.end()) {
        cache_ = it->second.get();
        Touch(*cache_);
        return cache_;
    }
    std::unique_ptr<Page> page;
    if (static_cast<int64_t>(pages_.size()) < maxPages_) {
        page = std::make_unique<Page>();
    } else {
        Page* victim = lru_.front();
        SwapOut(*victim);
        lru_.pop_front();
        auto v = pages_.find(victim->offset);
        page = std::move(v->second);
        pages_.erase(v);
    }
    page->offset = offset;
    page->dirty = false;
    if (swapFd_ >= 0 && offset < swapSize_)
        SwapIn(*page);
    else
        std::memset(page->data, 0, kPageSize);
    cache_ = page.get();
    page->lru = lru_.insert(lru_.end(), cache_);
    pages_.emplace(offset, std::move(page));
    return cache_;
}

int64_t TArVirtualMemoryStream::Read(void* buffer, int64_t count) {
    count = std::min<int64_t>(count, size_ - position_);
    if (count <= 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t left = count;
    while (left > 0) {
        int64_t pageOff = position_ - position_ % kPageSize;
        int64_t inPage = position_ - pageOff;
        int64_t n = std::min<int64_t>(left, kPageSize - inPage);
        Page* p = PageFor(pageOff);
        std::memcpy(out, p->data + inPage, static_cast<size_t>(n));
        out += n;
        left -= n;
        position_ += n;
    }
    return count;
}

int64_t TArVirtualMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    int64_t left = count;
    while (left > 0) {
        int64_t pageOff = position_ - position_ % kPageSize;
        int64_t inPage = position_ - pageOff;
        int64_t n = std::min<int64_t>(left, kPageSize - inPage);
        Page* p = PageFor(pageOff);
        std::memcpy(p->data + inPage, in, static_cast<size_t>(n));
        p->dirty = true;
        in += n;
        left -= n;
        position_ += n;
    }
    size_ = std::max(size_, position_);
    return count;
}

int64_t TArVirtualMemoryStream::Seek(int64_t offset, fw::TSeekOrigin origin) {
    switch (static_cast<int>(origin)) {
        case 0: position_ = offset; break;
        case 1: position_ += offset; break;
        case 2: position_ = size_ + offset; break;
        default: throw EArVMSInvalidOrigin(static_cast<int>(origin));
    }
    if (position_ < 0) position_ = 0;
    return position_;
}

void TArVirtualMemoryStream::SetSize(int64_t newSize) {
    if (newSize < 0) newSize = 0;
    if (newSize < size_) {
        // Pages wholly beyond the new end go; the page holding the new end keeps its bytes
        // but those past the end are cleared, so a later growth reads zeros there.
        for (auto it = pages_.lower_bound(newSize); it != pages_.end();) {
            if (cache_ == it->second.get()) cache_ = nullptr;
            lru_.erase(it->second->lru);
            it = pages_.erase(it);
        }
        if (newSize % kPageSize != 0) {
            Page* last = PageFor(newSize - newSize % kPageSize);
            int64_t keep = newSize % kPageSize;
            std::memset(last->data + keep, 0, static_cast<size_t>(kPageSize - keep));
            last->dirty = true;
        }
        int64_t rounded = (newSize + kPageSize - 1) / kPageSize * kPageSize;
        if (rounded < swapSize_) {
            swapSize_ = rounded;
            if (swapFd_ >= 0 && ::ftruncate(swapFd_, swapSize_) != 0) {
                // A swap file that cannot shrink still reads correctly: pages past swapSize_ are
                // treated as zero-filled.
            }
        }
    }
    size_ = newSize;
    if (position_ > size_) position_ = size_;
}

void TArVirtualMemoryStream::SetMaxMemory(uint32_t bytes) {
    int pages = static_cast<int>((uint64_t(bytes) + kPageSize - 1) / kPageSize);
    pages = std::clamp(pages, 1, 256);
    EvictTo(pages);
    maxPages_ = pages;
}

void TArVirtualMemoryStream::SetMemoryBudget(int64_t bytes) {
    int64_t pages = std::max<int64_t>((bytes + kPageSize - 1) / kPageSize, 1);
    EvictTo(pages);
    maxPages_ = pages;
}

}  // namespace zip
