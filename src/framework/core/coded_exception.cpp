#include "framework/core/coded_exception.h"

namespace fw {

std::string CodedMessage(const TStringTableReader& table, int32_t code) { return table.GetString(code); }

}  // namespace fw
