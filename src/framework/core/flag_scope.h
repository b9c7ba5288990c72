#pragma once
// A flag set for the life of a scope: the old value comes back at every exit, an exception's
// too, so a routine that re-enters itself or throws never leaves the flag behind.

namespace fw {

struct FlagScope {
    bool& flag;
    bool saved;
    FlagScope(bool& f, bool value) : flag(f), saved(f) { flag = value; }
    ~FlagScope() { flag = saved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
};

}  // namespace fw
