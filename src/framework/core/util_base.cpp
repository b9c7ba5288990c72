#include "framework/core/util_base.h"

namespace fw {

void RaiseExprError(int32_t code, int32_t column) {
    throw EUtExprError(code, CodedMessage(UtMessageTable(), code), column);
}

}  // namespace fw
