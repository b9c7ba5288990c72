#include "zip/zip_crypt.h"

#include "zip/zip_exceptions.h"
#include "zip/zip_utils.h"

namespace zip {

TArZDecoder::TArZDecoder(std::string password, bool checkOneByte, uint32_t checkValue, fw::TStream** stream)
    : checkValue_(checkValue), checkOneByte_(checkOneByte), password_(std::move(password)), stream_(stream) {}

void TArZDecoder::InitKeys() {
    keys_[0] = 0x12345678u;
    keys_[1] = 0x23456789u;
    keys_[2] = 0x34567890u;
    for (char c : password_) UpdateKeys(static_cast<uint8_t>(c));
}

void TArZDecoder::UpdateKeys(uint8_t b) {
    keys_[0] = fw::Crc32UpdateByte(b, keys_[0]);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1u;
    keys_[2] = fw::Crc32UpdateByte(static_cast<uint8_t>(keys_[1] >> 24), keys_[2]);
}

void TArZDecoder::DecryptBuffer(uint8_t* buffer, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t plain = buffer[i] ^ KeyStreamByte();
        UpdateKeys(plain);
        buffer[i] = plain;
    }
}

void TArZDecoder::EncryptBuffer(uint8_t* buffer, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t k = KeyStreamByte();
        UpdateKeys(buffer[i]);
        buffer[i] ^= k;
    }
}

void TArZDecoder::AskPassword(std::string& password) {
    if (!OnNeedPassword) throw EArZipInvalidPassword();
    OnNeedPassword(Sender, password);
}

void TArZDecoder::CheckHeader() {
    fw::TStream& s = **stream_;
    int64_t start = s.Position();
    // Every attempt tries the password in hand, the empty one too: it is a key like any other.
    for (int attempt = 0; attempt < RetryCount; ++attempt) {
        InitKeys();
        s.Seek(start, fw::TSeekOrigin::soBeginning);
        uint8_t h[12];
        int64_t got = 0;
        while (got < 12) {
            int64_t r = s.Read(h + got, 12 - got);
            if (r <= 0) throw EArReadError();
            got += r;
        }
        DecryptBuffer(h, 12);
        std::copy(h, h + 12, header_);
        bool ok = h[11] == static_cast<uint8_t>(checkValue_ >> 24);
        if (ok && !checkOneByte_) ok = h[10] == static_cast<uint8_t>(checkValue_ >> 16);
        if (ok) return;
        AskPassword(password_);
    }
    throw EArZipInvalidPassword();
}

void TArZDecoder::WriteHeader() {
    InitKeys();
    uint8_t h[12];
    for (int i = 0; i < 10; ++i) h[i] = RandomByte();
    EncryptBuffer(h, 10);
    InitKeys();
    h[10] = static_cast<uint8_t>(checkValue_ >> 16);
    h[11] = static_cast<uint8_t>(checkValue_ >> 24);
    std::copy(h, h + 12, header_);
    EncryptBuffer(h, 12);
    (*stream_)->WriteBuffer(h, 12);
}

}  // namespace zip
