#pragma once
// Coded exceptions: a family's exception carries a numeric code, and its message is the text
// of that code in the family's message table. The families derive their own classes
// (EUtException, EArException, ...) from ECodedException in their own libraries and raise
// them through RaiseCoded / CodedMessage.
#include <cstdint>
#include <string>

#include "framework/core/exception.h"
#include "framework/core/string_table.h"

namespace fw {

class ECodedException : public Exception {
public:
    ECodedException(int32_t code, std::string message) : Exception(std::move(message)), ErrorCode(code) {}
    int32_t ErrorCode;
};

// The text of code in table, unformatted; empty when the table lacks the code.
std::string CodedMessage(const TStringTableReader& table, int32_t code);

// Builds E(code, text of code) and throws it. E must be constructible from (int32_t, std::string).
template <class E>
[[noreturn]] void RaiseCoded(const TStringTableReader& table, int32_t code) {
    throw E(code, CodedMessage(table, code));
}

// Raises E with the text of code in the utility library's message table.
template <class E>
[[noreturn]] void RaiseUtError(int32_t code) {
    RaiseCoded<E>(UtMessageTable(), code);
}

}  // namespace fw
