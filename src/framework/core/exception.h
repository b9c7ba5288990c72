#pragma once
// The exception hierarchy of the class library: every exception the system raises derives
// from fw::Exception and carries its text in Message.
#include <exception>
#include <string>

namespace fw {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

#define FW_DECLARE_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                            \
    public:                                                               \
        using Base::Base;                                                 \
    };

FW_DECLARE_EXCEPTION(EConvertError, Exception)
FW_DECLARE_EXCEPTION(EInOutError, Exception)
FW_DECLARE_EXCEPTION(EStreamError, Exception)
FW_DECLARE_EXCEPTION(EFOpenError, EStreamError)
FW_DECLARE_EXCEPTION(EFCreateError, EStreamError)
FW_DECLARE_EXCEPTION(EReadError, EStreamError)
FW_DECLARE_EXCEPTION(EWriteError, EStreamError)
FW_DECLARE_EXCEPTION(EListError, Exception)
FW_DECLARE_EXCEPTION(EStringListError, Exception)
FW_DECLARE_EXCEPTION(EComponentError, Exception)
FW_DECLARE_EXCEPTION(EClassNotFound, Exception)
FW_DECLARE_EXCEPTION(EOutOfMemory, Exception)
FW_DECLARE_EXCEPTION(EInvalidOperation, Exception)
FW_DECLARE_EXCEPTION(EAbort, Exception)

}  // namespace fw
