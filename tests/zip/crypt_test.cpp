// Traditional zip encryption: the key schedule, headers and password checks.
#include <gtest/gtest.h>

#include "framework/core/random.h"
#include "zip/zip_crypt.h"
#include "zip/zip_exceptions.h"
#include "zip_test_helpers.h"

namespace crypt_test {

using namespace zip;

namespace {
std::string Encrypt(const std::string& password, uint32_t check, const std::string& plain, std::string* header = nullptr) {
    fw::TMemoryStream out;
    fw::TStream* s = &out;
    TArZDecoder enc(password, true, check, &s);
    enc.WriteHeader();
    std::string data = plain;
    enc.EncryptBuffer(reinterpret_cast<uint8_t*>(data.data()), data.size());
    if (header) *header = out.DataString();
    return out.DataString() + data;
}
}  // namespace

TEST(ZipCrypt, EncryptThenDecryptWithTheSamePassword) {
    std::string plain = ziptest::ClassText(5000);
    uint32_t crc = fw::Crc32(plain.data(), plain.size());
    std::string cipher = Encrypt("s3cret", crc, plain);
    ASSERT_EQ(cipher.size(), plain.size() + 12);
    EXPECT_NE(cipher.substr(12), plain);
    fw::TMemoryStream in(cipher);
    fw::TStream* s = &in;
    TArZDecoder dec("s3cret", true, crc, &s);
    dec.CheckHeader();
    EXPECT_EQ(in.Position(), 12);
    EXPECT_EQ(dec.Header()[11], static_cast<uint8_t>(crc >> 24));
    EXPECT_EQ(dec.Header()[10], static_cast<uint8_t>(crc >> 16));
    std::string data = cipher.substr(12);
    dec.DecryptBuffer(reinterpret_cast<uint8_t*>(data.data()), data.size());
    EXPECT_EQ(data, plain);
}

TEST(ZipCrypt, KnownKeyStream) {
    // An empty password is a valid key: the keys keep their initial values, so the first
    // key-stream byte follows from key2 = 0x34567890 alone.
    TArZDecoder d("", true, 0, nullptr);
    d.InitKeys();
    uint32_t t = 0x7892;
    EXPECT_EQ(d.KeyStreamByte(), static_cast<uint8_t>((t * (t ^ 1)) >> 8));
    uint8_t b = 'x';
    uint8_t k = d.KeyStreamByte();
    d.EncryptBuffer(&b, 1);
    EXPECT_EQ(b, static_cast<uint8_t>('x' ^ k));
}

TEST(ZipCrypt, WrongPasswordAsksThenFails) {
    std::string cipher = Encrypt("right", 0xAB000000u, "data");
    struct Case {
        bool withCallback;
        int expectAsks;
    } cases[] = {{true, 3}, {false, 0}};
    for (const auto& c : cases) {
        fw::TMemoryStream in(cipher);
        fw::TStream* s = &in;
        TArZDecoder dec("wrong", true, 0xAB000000u, &s);
        int asks = 0;
        if (c.withCallback)
            dec.OnNeedPassword = [&](void*, std::string& pw) {
                ++asks;
                pw = "still wrong " + std::to_string(asks);
            };
        try {
            dec.CheckHeader();
            // About one wrong password in 256 passes the one-byte check; this one must not.
            FAIL() << "password accepted";
        } catch (const EArZipInvalidPassword& e) {
            EXPECT_EQ(e.Message, "Cannot extract file - invalid password");
            EXPECT_EQ(e.ErrorCode, 4);
        }
        EXPECT_EQ(asks, c.expectAsks);
    }
}

TEST(ZipCrypt, RightPasswordOnRetryIsAccepted) {
    std::string cipher = Encrypt("right", 0x5A000000u, "payload");
    fw::TMemoryStream in(cipher);
    fw::TStream* s = &in;
    TArZDecoder dec("wrong", true, 0x5A000000u, &s);
    dec.OnNeedPassword = [](void*, std::string& pw) { pw = "right"; };
    dec.CheckHeader();
    std::string data = cipher.substr(12);
    dec.DecryptBuffer(reinterpret_cast<uint8_t*>(data.data()), data.size());
    EXPECT_EQ(data, "payload");
    EXPECT_EQ(dec.Password(), "right");
}

// The password in hand is tried before anybody is asked, the empty one too: a header written
// with the empty password checks at once with or without OnNeedPassword, and one written with
// another password whose check byte the empty one happens to fit passes that check (its CRC
// then tells), while one it does not fit asks.
TEST(ZipCrypt, TheEmptyPasswordInHandIsTriedFirst) {
    fw::SetRandSeed(777);
    // A header of "right" whose check byte the empty password fits, and one it does not fit.
    std::string fits, misses;
    uint32_t fitsCheck = 0, missesCheck = 0;
    for (uint32_t top = 0; top < 4096 && (fits.empty() || misses.empty()); ++top) {
        const uint32_t c = (top & 0xFF) << 24;
        const std::string candidate = Encrypt("right", c, "payload");
        TArZDecoder probe("", true, c, nullptr);
        probe.InitKeys();
        std::string h = candidate.substr(0, 12);
        probe.DecryptBuffer(reinterpret_cast<uint8_t*>(h.data()), 12);
        const bool fit = static_cast<uint8_t>(h[11]) == static_cast<uint8_t>(c >> 24);
        if (fit && fits.empty()) fits = candidate, fitsCheck = c;
        if (!fit && misses.empty()) misses = candidate, missesCheck = c;
    }
    ASSERT_FALSE(fits.empty()) << "no header found whose check byte the empty password fits";
    struct Case {
        const char* what;
        std::string cipher;
        uint32_t check;
        bool withCallback;
        int asks;
        bool decrypts;  // the data come out as written
    } cases[] = {
        {"written with the empty password, somebody to ask", Encrypt("", 0x6C000000u, "payload"), 0x6C000000u, true, 0,
         true},
        {"written with the empty password, nobody to ask", Encrypt("", 0x6C000000u, "payload"), 0x6C000000u, false, 0,
         true},
        {"the empty password fits another's check byte", fits, fitsCheck, true, 0, false},
        {"the empty password does not fit", misses, missesCheck, true, 1, true},
    };
    for (const Case& c : cases) {
        fw::TMemoryStream in(c.cipher);
        fw::TStream* s = &in;
        TArZDecoder dec("", true, c.check, &s);
        int asks = 0;
        if (c.withCallback)
            dec.OnNeedPassword = [&](void*, std::string& pw) {
                ++asks;
                pw = "right";
            };
        dec.CheckHeader();
        EXPECT_EQ(asks, c.asks) << c.what;
        std::string data = c.cipher.substr(12);
        dec.DecryptBuffer(reinterpret_cast<uint8_t*>(data.data()), data.size());
        EXPECT_EQ(data == "payload", c.decrypts) << c.what;
    }
}

TEST(ZipCrypt, HeadersAreFreshEachTime) {
    fw::SetRandSeed(12345);
    std::string h1, h2;
    Encrypt("pw", 0x11223344u, "", &h1);
    Encrypt("pw", 0x11223344u, "", &h2);
    ASSERT_EQ(h1.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_NE(h1[static_cast<size_t>(i)], h2[static_cast<size_t>(i)]) << i;
}
}  // namespace crypt_test
