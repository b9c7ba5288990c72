#pragma once
// Pascal sets. TSet<E> holds elements of the enumeration E; bit n of its integer form is the
// element with ordinal n (the n-th declared element), as in Pascal, so a set read from or
// written to a file or stream, or compared with a stored mask, keeps its meaning. Count is
// the number of elements when fewer than 64: FromBits drops bits beyond it. Storage is the
// unsigned integer the set is kept in (64 bits unless a record needs the set narrower, as a
// stored record whose layout is fixed does); the integer form is the same whatever its width.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace fw {

template <class E, unsigned Count = 64, class Storage = uint64_t>
class TSet {
    static_assert(std::is_unsigned_v<Storage>, "a set is kept in an unsigned integer");
    static_assert(Count >= 1 && Count <= 64 && Count <= 8 * sizeof(Storage),
                  "a set holds at most as many elements as its storage has bits");

public:
    using Element = E;
    using StorageType = Storage;
    static constexpr Storage Mask =
        Count == 8 * sizeof(Storage) ? Storage(~Storage{0}) : Storage((uint64_t{1} << Count) - 1);

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) bits_ |= Bit(e);
    }
    // The set whose integer form is bits (bit n = element n).
    static constexpr TSet FromBits(uint64_t bits) {
        TSet s;
        s.bits_ = Storage(bits & Mask);
        return s;
    }
    constexpr Storage Bits() const { return bits_; }

    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    // Some element of o is in this set (Pascal: s * o <> []).
    constexpr bool ContainsAny(TSet o) const { return (bits_ & o.bits_) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    // Includes the element when on is set, else excludes it.
    constexpr TSet& Set(E e, bool on) { return on ? Include(e) : Exclude(e); }
    // Union, difference and intersection, as Pascal writes them.
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSet operator-(TSet o) const { return FromBits(Storage(bits_ & ~o.bits_)); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr TSet& operator+=(TSet o) { return *this = *this + o; }
    constexpr TSet& operator-=(TSet o) { return *this = *this - o; }
    constexpr TSet& operator*=(TSet o) { return *this = *this * o; }
    // Every element of this set is in o.
    constexpr bool SubsetOf(TSet o) const { return (bits_ & ~o.bits_) == 0; }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr Storage Bit(E e) { return Storage(Storage{1} << static_cast<unsigned>(e)); }
    Storage bits_ = 0;
};

}  // namespace fw
