#pragma once
// The lookup tables under the INI store: names hashed with a-z folded (sections and keys are
// found without regard to letter case) and a compact open-addressed table of item numbers.
// A store of tens of thousands of keys then keeps its whole index in a few hundred kilobytes
// and finds a name without building an upper-cased copy of it.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace data {

namespace ini_detail {

inline uint64_t Load8(const char* p) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

inline uint64_t Load4(const char* p) {
    uint32_t x;
    std::memcpy(&x, p, 4);
    return x;
}

// The last 1..7 bytes of a name as one word, every byte in it, read with whole loads (copying
// them byte by byte into a word would stall the load that follows).
inline uint64_t LoadTail(const char* p, size_t n) {
    if (n >= 4) return Load4(p) | Load4(p + n - 4) << 32;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | static_cast<uint64_t>(u[n >> 1]) << 8 | static_cast<uint64_t>(u[n - 1]) << 16;
}

// The eight bytes of x with a-z made A-Z and every other byte (cp1252 letters included) kept,
// as UpperCase folds.
inline uint64_t FoldWord(uint64_t x) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t low7 = x & kLow7;
    const uint64_t atLeastA = low7 + 0x1F1F1F1F1F1F1F1Full;  // bit 7 set where the byte is >= 'a'
    const uint64_t pastZ = low7 + 0x0505050505050505ull;     // bit 7 set where the byte is > 'z'
    const uint64_t lower = atLeastA & ~pastZ & ~x & kHigh;
    return x - (lower >> 2);
}

inline uint64_t MixWord(uint64_t h, uint64_t w) {
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

}  // namespace ini_detail

// Hash of s with a-z folded: names equal under SameText hash alike.
inline uint32_t FoldedHash(std::string_view s) {
    using namespace ini_detail;
    const char* p = s.data();
    size_t n = s.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8) h = MixWord(h, FoldWord(Load8(p)));
    if (n) h = MixWord(h, FoldWord(LoadTail(p, n)));
    h *= 0x94D049BB133111EBull;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// SameText (a-z folded, every other byte exact) eight bytes at a time.
inline bool FoldedEqual(std::string_view a, std::string_view b) {
    using namespace ini_detail;
    if (a.size() != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    size_t n = a.size();
    for (; n >= 8; p += 8, q += 8, n -= 8)
        if (FoldWord(Load8(p)) != FoldWord(Load8(q))) return false;
    return n == 0 || FoldWord(LoadTail(p, n)) == FoldWord(LoadTail(q, n));
}

// An open-addressed table (linear probing) of item numbers: the lines of a section, or the
// sections of a store. Each 32-bit entry holds item + 1 in its low bits and the hash bits not
// used to place it in the high bits, so a probe rejects most other names without touching
// their text. The capacity is at least twice the number of items it may name, which keeps
// the table at most half full and leaves room for item + 1 in the low bits.
class ItemIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    // Sections and lines beyond this count do not fit an entry.
    static constexpr uint32_t kMaxItems = 1u << 30;

    void Clear() {
        std::vector<uint32_t>().swap(slots_);
        mask_ = 0;
        used_ = 0;
    }

    // The slot holding an item whose name is the one hashed, tested with same(item); kNone when
    // there is none.
    template <class Same>
    uint32_t Find(uint32_t hash, Same same) const {
        if (slots_.empty()) return kNone;
        const uint32_t tag = hash & ~mask_;
        for (uint32_t pos = hash & mask_;; pos = (pos + 1) & mask_) {
            const uint32_t e = slots_[pos];
            if (e == 0) return kNone;
            if ((e & ~mask_) == tag && (e & mask_) != mask_ && same((e & mask_) - 1)) return pos;
        }
    }

    uint32_t ItemAt(uint32_t slot) const { return (slots_[slot] & mask_) - 1; }

    // Adds an item whose name is not in the table yet. hashOf(item) gives the hash of an item
    // already present when the table has to grow.
    template <class HashOf>
    void Add(uint32_t hash, uint32_t item, HashOf hashOf) {
        Fit(item, hashOf);
        if ((used_ + 1) * 2 > mask_ + 1) Rehash(mask_ + 1, hashOf);
        Place(hash, item);
    }

    // Names another item (of the same name) in the slot.
    template <class HashOf>
    void SetItem(uint32_t slot, uint32_t hash, uint32_t item, HashOf hashOf) {
        if (static_cast<uint64_t>(item + 1) * 2 > mask_ + 1) {
            // The slot moves when the table grows: place the item anew.
            Remove(slot);
            Add(hash, item, hashOf);
            return;
        }
        slots_[slot] = (slots_[slot] & ~mask_) | (item + 1);
    }

    // Leaves a marker in the slot so the probes that pass it go on.
    void Remove(uint32_t slot) { slots_[slot] = mask_; }

    // Grows the table so items up to item can be named.
    template <class HashOf>
    void Fit(uint32_t item, HashOf hashOf) {
        if (slots_.empty() || static_cast<uint64_t>(item + 1) * 2 > mask_ + 1) Rehash(static_cast<uint64_t>(item + 1) * 2, hashOf);
    }

    // Whether adding the item would make the table grow.
    bool WouldGrow(uint32_t item) const {
        return slots_.empty() || static_cast<uint64_t>(item + 1) * 2 > mask_ + 1 || (used_ + 1) * 2 > mask_ + 1;
    }

    // Empties the table and makes room for items below the given count. The caller then adds
    // each name once with AddNew (used where the items can be listed in order, which reads
    // their names in order instead of in slot order).
    void Reset(uint32_t items) {
        uint64_t cap = 8;
        while (cap < static_cast<uint64_t>(items) * 2) cap *= 2;
        slots_.assign(static_cast<size_t>(cap), 0);
        mask_ = static_cast<uint32_t>(cap - 1);
        used_ = 0;
    }
    void AddNew(uint32_t hash, uint32_t item) { Place(hash, item); }

    // Calls f(item) for every item named, in slot order.
    template <class F>
    void ForEach(F f) const {
        for (uint32_t e : slots_)
            if (e != 0 && (e & mask_) != mask_) f((e & mask_) - 1);
    }

    size_t Bytes() const { return slots_.capacity() * sizeof(uint32_t); }

private:
    void Place(uint32_t hash, uint32_t item) {
        uint32_t pos = hash & mask_;
        while (slots_[pos] != 0 && (slots_[pos] & mask_) != mask_) pos = (pos + 1) & mask_;
        if (slots_[pos] == 0) ++used_;
        slots_[pos] = (hash & ~mask_) | (item + 1);
    }

    // A new table of at least the given capacity (and at least twice the entries kept), with
    // the markers of removed items dropped.
    template <class HashOf>
    void Rehash(uint64_t atLeast, HashOf hashOf) {
        std::vector<uint32_t> old;
        old.swap(slots_);
        const uint32_t oldMask = mask_;
        uint64_t kept = 0;
        for (uint32_t e : old)
            if (e != 0 && (e & oldMask) != oldMask) ++kept;
        uint64_t cap = 8;
        while (cap < atLeast || cap < (kept + 1) * 2) cap *= 2;
        slots_.assign(static_cast<size_t>(cap), 0);
        mask_ = static_cast<uint32_t>(cap - 1);
        used_ = 0;
        for (uint32_t e : old)
            if (e != 0 && (e & oldMask) != oldMask) {
                const uint32_t item = (e & oldMask) - 1;
                Place(hashOf(item), item);
            }
    }

    std::vector<uint32_t> slots_;
    uint32_t mask_ = 0;
    uint32_t used_ = 0;  // slots not empty, markers of removed items included
};

}  // namespace data
