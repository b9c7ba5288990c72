#pragma once
// Traditional zip password encryption: three keys driven by the password and the plain
// bytes, and a 12-byte encrypted header in front of each member's data whose last byte
// checks the password.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/streams.h"

namespace zip {

class TArZDecoder {
public:
    using NeedPasswordEvent = std::function<void(void* Sender, std::string& NewPassword)>;

    // checkValue: the byte compared is its top byte (the CRC-32's, or the DOS time's high
    // byte for members written with a data descriptor).
    TArZDecoder(std::string password, bool checkOneByte, uint32_t checkValue, fw::TStream** stream);
    virtual ~TArZDecoder() = default;

    void DecryptBuffer(uint8_t* buffer, size_t count);
    void EncryptBuffer(uint8_t* buffer, size_t count);
    // Reads and checks the header at the stream's position; raises EArZipInvalidPassword when
    // no password checks after the retries.
    void CheckHeader();
    // Builds, encrypts and writes a header at the stream's position.
    void WriteHeader();
    virtual void AskPassword(std::string& password);

    void InitKeys();
    void UpdateKeys(uint8_t b);
    uint8_t KeyStreamByte() const {
        uint32_t t = (keys_[2] & 0xFFFF) | 2;
        return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
    }

    NeedPasswordEvent OnNeedPassword;
    void* Sender = nullptr;
    uint8_t RetryCount = 3;
    const std::string& Password() const { return password_; }
    const uint8_t* Header() const { return header_; }

private:
    uint32_t keys_[3] = {0, 0, 0};
    uint8_t header_[12] = {};
    uint32_t checkValue_;
    bool checkOneByte_;
    std::string password_;
    fw::TStream** stream_;
};

}  // namespace zip
