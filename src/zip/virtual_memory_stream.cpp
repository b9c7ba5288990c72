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
    pages_.push_back(std::move(p));
}

TArVirtualMemoryStream::~TArVirtualMemoryStream() {
    if (swapFd_ >= 0) ::close(swapFd_);
    if (!swapName_.empty()) ::unlink(swapName_.c_str());
}

int32_t TArVirtualMemoryStream::NextStamp() {
    if (lru_ == std::numeric_limits<int32_t>::max()) {
        for (auto& p : pages_) p->stamp = 0;
        lru_ = 0;
    }
    return ++lru_;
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
    auto it = std::lower_bound(pages_.begin(), pages_.end(), offset,
                               [](const std::unique_ptr<Page>& p, int64_t off) { return p->offset < off; });
    if (it != pages_.end() && (*it)->offset == offset) {
        (*it)->stamp = NextStamp();
        cache_ = it->get();
        return cache_;
    }
    std::unique_ptr<Page> page;
    if (static_cast<int>(pages_.size()) < maxPages_) {
        page = std::make_unique<Page>();
    } else {
        auto victim = std::min_element(pages_.begin(), pages_.end(),
                                       [](const auto& a, const auto& b) { return a->stamp < b->stamp; });
        SwapOut(**victim);
        page = std::move(*victim);
        pages_.erase(victim);
    }
    page->offset = offset;
    page->stamp = NextStamp();
    page->dirty = false;
    if (swapFd_ >= 0 && offset < swapSize_)
        SwapIn(*page);
    else
        std::memset(page->data, 0, kPageSize);
    it = std::lower_bound(pages_.begin(), pages_.end(), offset,
                          [](const std::unique_ptr<Page>& p, int64_t off) { return p->offset < off; });
    cache_ = page.get();
    pages_.insert(it, std::move(page));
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
        while (!pages_.empty() && pages_.back()->offset >= newSize) {
            if (cache_ == pages_.back().get()) cache_ = nullptr;
            pages_.pop_back();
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
    while (static_cast<int>(pages_.size()) > pages) {
        auto victim = std::min_element(pages_.begin(), pages_.end(),
                                       [](const auto& a, const auto& b) { return a->stamp < b->stamp; });
        SwapOut(**victim);
        if (cache_ == victim->get()) cache_ = nullptr;
        pages_.erase(victim);
    }
    maxPages_ = pages;
}

}  // namespace zip
