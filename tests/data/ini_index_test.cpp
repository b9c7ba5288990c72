#include "data/ini_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/pascal.h"

namespace ini_index_test {

using data::FoldedEqual;
using data::FoldedHash;
using data::ItemIndex;

// The word-at-a-time folding must agree with SameText on every length (whole words, and the
// 1..7-byte tails read with overlapping loads) and on the bytes around a-z and A-Z, with the
// cp1252 letters left as they are.
TEST(IniIndex, FoldedCompareAgreesWithSameText) {
    const std::string alphabet = std::string("aAzZ@[`{09=_ ") + "\xE9\xC9\xE0\xC0\x9A\x8A\xFF\x9F" + std::string(1, '\0');
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 134775813u + 1;
        return seed >> 8;
    };
    auto flip = [](char c) {
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
        return c;
    };
    int equalPairs = 0;
    for (size_t len = 0; len <= 20; ++len) {
        for (int round = 0; round < 200; ++round) {
            std::string a;
            for (size_t i = 0; i < len; ++i) a += alphabet[next() % alphabet.size()];
            std::string b = a;
            // Mostly letter-case changes (which keep the names equal), sometimes another byte.
            for (size_t i = 0; i < len; ++i) {
                const uint32_t r = next() % 8;
                if (r < 3) b[i] = flip(b[i]);
                else if (r == 3 && round % 4 == 0) b[i] = alphabet[next() % alphabet.size()];
            }
            const bool same = fw::SameText(a, b);
            EXPECT_EQ(FoldedEqual(a, b), same) << len << " [" << a << "] [" << b << "]";
            if (same) {
                ++equalPairs;
                EXPECT_EQ(FoldedHash(a), FoldedHash(b)) << "[" << a << "] [" << b << "]";
            }
        }
    }
    EXPECT_GT(equalPairs, 1000);  // the table exercised equal names, not only different ones
    EXPECT_FALSE(FoldedEqual("abc", "abcd"));
    EXPECT_FALSE(FoldedEqual("\xE9t\xE9", "\xC9T\xC9"));  // cp1252 letters keep their case
    EXPECT_TRUE(FoldedEqual("\xE9t\xE9", "\xE9T\xE9"));
}

// The table against a plain map through adds, removals and renames, with hash functions that
// put every name, or a few groups of names, on the same probe chain.
TEST(IniIndex, CollidingHashesBehaveAsAMap) {
    struct Case {
        const char* what;
        uint32_t (*hash)(uint32_t name);
    } cases[] = {
        {"every name one hash", [](uint32_t) { return 0x5A5A5A5Au; }},
        {"four hashes", [](uint32_t name) { return (name % 4) * 0x40000001u; }},
        {"same place, other tags", [](uint32_t name) { return name << 24; }},
        {"spread", [](uint32_t name) { return FoldedHash(std::to_string(name)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemIndex index;
        std::map<uint32_t, uint32_t> model;  // name -> item
        std::vector<uint32_t> nameOf;        // item -> name
        auto hashOf = [&](uint32_t item) { return c.hash(nameOf[item]); };
        auto find = [&](uint32_t name) {
            return index.Find(c.hash(name), [&](uint32_t item) { return nameOf[item] == name; });
        };
        uint32_t seed = 7;
        for (int step = 0; step < 3000; ++step) {
            seed = seed * 134775813u + 1;
            const uint32_t name = (seed >> 16) % 300;
            const uint32_t slot = find(name);
            auto it = model.find(name);
            ASSERT_EQ(slot != ItemIndex::kNone, it != model.end()) << "step " << step << " name " << name;
            if (slot != ItemIndex::kNone) {
                ASSERT_EQ(index.ItemAt(slot), it->second);
            }
            const uint32_t op = (seed >> 8) % 3;
            if (it == model.end()) {
                nameOf.push_back(name);
                const uint32_t item = static_cast<uint32_t>(nameOf.size() - 1);
                index.Add(c.hash(name), item, hashOf);
                model[name] = item;
            } else if (op == 0) {
                index.Remove(slot);
                model.erase(it);
            } else if (op == 1) {
                // The name moves to a new item, as a later section of the same name takes over.
                nameOf.push_back(name);
                const uint32_t item = static_cast<uint32_t>(nameOf.size() - 1);
                index.SetItem(slot, c.hash(name), item, hashOf);
                it->second = item;
            }
        }
        for (uint32_t name = 0; name < 300; ++name) {
            const uint32_t slot = find(name);
            auto it = model.find(name);
            ASSERT_EQ(slot != ItemIndex::kNone, it != model.end()) << name;
            if (slot != ItemIndex::kNone) {
                EXPECT_EQ(index.ItemAt(slot), it->second);
            }
        }
        size_t named = 0;
        index.ForEach([&](uint32_t item) {
            ++named;
            EXPECT_EQ(model.at(nameOf[item]), item);
        });
        EXPECT_EQ(named, model.size());
    }
}
}  // namespace ini_index_test
