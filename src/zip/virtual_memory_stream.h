#pragma once
// A paged stream in which an archive is assembled before it is written: at most a budget of
// 4096-byte pages stays in memory (25 by default, at most 256 through SetMaxMemory; the
// archive's own work streams take a larger budget through SetMemoryBudget); the least recently
// used page goes to a swap file "VMS*" in the swap folder, which is removed with the stream.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/streams.h"

namespace zip {

class TArVirtualMemoryStream : public fw::TStream {
public:
    static constexpr int kPageSize = 4096;

    TArVirtualMemoryStream();
    ~TArVirtualMemoryStream() override;
    TArVirtualMemoryStream(const TArVirtualMemoryStream&) = delete;
    TArVirtualMemoryStream& operator=(const TArVirtualMemoryStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    // Origins 0, 1, 2; any other raises EArVMSInvalidOrigin.
    int64_t Seek(int64_t offset, fw::TSeekOrigin origin) override;
    int64_t Size() override { return size_; }
    void SetSize(int64_t newSize) override;

    void SetMaxMemory(uint32_t bytes);
    // A budget of any size (whole pages, at least one), for streams that hold a teacher's
    // backup: kept in memory up to the budget, spilled to the swap file beyond it.
    void SetMemoryBudget(int64_t bytes);
    static constexpr int64_t kArchiveBudget = 48 << 20;
    uint32_t MaxMemory() const { return static_cast<uint32_t>(maxPages_) * kPageSize; }
    void SetSwapFileDirectory(const std::string& dir) { swapDir_ = dir; }
    const std::string& SwapFileName() const { return swapName_; }
    int PagesInMemory() const { return static_cast<int>(pages_.size()); }

private:
    struct Page {
        int64_t offset = 0;
        bool dirty = false;
        std::list<Page*>::iterator lru;  // place in lru_, most recently used last
        uint8_t data[kPageSize];
    };
    Page* PageFor(int64_t offset);
    void Touch(Page& p);
    void EvictTo(int64_t pages);
    void SwapOut(Page& p);
    void SwapIn(Page& p);
    void OpenSwapFile();

    std::map<int64_t, std::unique_ptr<Page>> pages_;  // by offset
    std::list<Page*> lru_;
    Page* cache_ = nullptr;
    int64_t maxPages_ = 25;
    int64_t position_ = 0;
    int64_t size_ = 0;
    std::string swapDir_;
    std::string swapName_;
    int64_t swapSize_ = 0;
    int swapFd_ = -1;
};

}  // namespace zip
