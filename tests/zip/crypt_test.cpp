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

// A restore opens an archive with no password first. For about one member in 256 the empty
// password decrypts the check byte right; it must still ask rather than go on to garbage.
TEST(ZipCrypt, EmptyPasswordAsksEvenWhenItsCheckByteFits) {
    fw::SetRandSeed(777);
    std::string cipher;
    uint32_t check = 0;
    for (uint32_t top = 0; top < 4096 && cipher.empty(); ++top) {
        const uint32_t c = (top & 0xFF) << 24;
        const std::string candidate = Encrypt("right", c, "payload");
        fw::TMemoryStream in(candidate);
        fw::TStream* s = &in;
        TArZDecoder probe("", true, c, &s);
        probe.InitKeys();
        std::string h = candidate.substr(0, 12);
        probe.DecryptBuffer(reinterpret_cast<uint8_t*>(h.data()), 12);
        if (static_cast<uint8_t>(h[11]) == static_cast<uint8_t>(c >> 24)) {
            cipher = candidate;
            check = c;
        }
    }
    ASSERT_FALSE(cipher.empty()) << "no header found whose check byte the empty password fits";
    fw::TMemoryStream in(cipher);
    fw::TStream* s = &in;
    TArZDecoder dec("", true, check, &s);
    int asks = 0;
    dec.OnNeedPassword = [&](void*, std::string& pw) {
        ++asks;
        pw = "right";
    };
    dec.CheckHeader();
    EXPECT_EQ(asks, 1);
    std::string data = cipher.substr(12);
    dec.DecryptBuffer(reinterpret_cast<uint8_t*>(data.data()), data.size());
    EXPECT_EQ(data, "payload");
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
