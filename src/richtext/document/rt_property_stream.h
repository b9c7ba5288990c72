#pragma once
// The binary component stream of the class library ("TPF0", class name, component name,
// name/value pairs of the published properties, end markers), as the embedded objects carry
// their properties. Each class describes its published properties in a table; values equal
// to their default are not written, as the class library does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/streams.h"

namespace richtext {

enum class TPropKind : uint8_t { Integer, String, Ident, Boolean };

struct TStreamProp {
    std::string Name;
    TPropKind Kind;
    std::function<int64_t()> GetInt;
    std::function<void(int64_t)> SetInt;
    std::function<std::string()> GetStr;
    std::function<void(const std::string&)> SetStr;
    int64_t DefaultInt = 0;
    std::vector<std::string> Idents;  // enumeration names for Ident properties
};

// Value type bytes of the stream.
enum : uint8_t {
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6,
    vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13,
    vaCollection = 14, vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19,
    vaUTF8String = 20,
};

class EPropertyStreamError : public fw::Exception {
public:
    using fw::Exception::Exception;
};

// Writes one root component with its properties and no children.
void WriteComponentBlock(fw::TStream& s, const std::string& className, const std::string& name,
                         const std::vector<TStreamProp>& props);

// Reads a root component block. Properties not in the table are passed to onError (which
// sets handled); unhandled ones raise. Returns the class and component names read.
struct TComponentBlockInfo {
    std::string ClassName, Name;
};
TComponentBlockInfo ReadComponentBlock(fw::TStream& s, const std::vector<TStreamProp>& props,
                                       const std::function<void(const std::string& prop, bool& handled)>& onError);

}  // namespace richtext
