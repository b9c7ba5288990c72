#pragma once
// The zip library's exceptions and its message table. Every error carries a numeric code, the
// id of the message-table entry that gave its text; the failure event reports that code and
// the application shows GetString(code) to the teacher.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/exception.h"

namespace zip {

// The library's message table (English), looked up by id; an absent id gives an empty text.
class TArStringResource {
public:
    TArStringResource();
    std::string GetString(int id) const;
    // The text zero-terminated into buffer[0..size-1], cut at its end when it does not fit.
    void GetAsciiZ(int id, char* buffer, int size) const;
    int Count() const;

private:
    std::vector<std::pair<int, const char*>> entries_;
};

// The process-wide message table reader.
const TArStringResource& ArStrings();

// Message ids the library's code uses.
enum : int {
    arMsgVersion = 1, arMsgInvalidMethod = 2, arMsgNoExtraction = 3, arMsgInvalidPassword = 4,
    arMsgNoInsertion = 5, arMsgInvalidFactor = 6, arMsgDuplicateName = 7, arMsgUnsupported = 8,
    arMsgUserAbort = 9, arMsgBusy = 10, arMsgInsertFloppy = 11, arMsgInsertLastDisk = 12,
    arMsgBadSpanStream = 13, arMsgInsertDiskN = 14, arMsgSpanOverwrite = 15,
    arMsgInsertBlankDisk = 17, arMsgStreamFull = 18, arMsgNoSuchDirectory = 19,
    arMsgInflateBlock = 20, arMsgBadStream = 21, arMsgBadCRC = 23, arMsgFileNotFound = 25,
    arMsgInvalidLFH = 26, arMsgNoArchive = 27, arMsgInvalid = 28, arMsgReadError = 29,
    arMsgBBSReadTooMany = 40, arMsgBBSSeekOutside = 41, arMsgBBSInvalidOrigin = 42,
    arMsgBBSWriteTooMany = 43, arMsgVMSInvalidOrigin = 201, arMsgVMSOpenSwap = 202,
    arMsgVMSSeekFail = 203, arMsgVMSReadFail = 204, arMsgVMSWriteFail = 205, arMsgLogBase = 310,
    // Our own additions for limits of the format (same table, ids above the inherited ones).
    arMsgTooLarge = 400, arMsgUnsafeName = 401,
};

class EArException : public fw::Exception {
public:
    EArException(std::string message, int32_t code) : fw::Exception(std::move(message)), ErrorCode(code) {}
    int32_t ErrorCode;
};

// Declares a class whose message is table entry Id, formatted with the constructor's arguments.
#define ZIP_DECLARE_CODED(Name, Base, Id)                                               \
    class Name : public Base {                                                          \
    public:                                                                             \
        Name() : Base(ArStrings().GetString(Id), Id) {}                                 \
        Name(std::string message, int32_t code) : Base(std::move(message), code) {}     \
    };

ZIP_DECLARE_CODED(EArBadStream, EArException, arMsgBadStream)
ZIP_DECLARE_CODED(EArFileNotFound, EArException, arMsgFileNotFound)
ZIP_DECLARE_CODED(EArNoArchive, EArException, arMsgNoArchive)
ZIP_DECLARE_CODED(EArUserAbort, EArException, arMsgUserAbort)
ZIP_DECLARE_CODED(EArNoSuchDirectory, EArException, arMsgNoSuchDirectory)
ZIP_DECLARE_CODED(EArBusy, EArException, arMsgBusy)
ZIP_DECLARE_CODED(EArZipException, EArException, arMsgInvalid)
ZIP_DECLARE_CODED(EArZipBadSpanStream, EArZipException, arMsgBadSpanStream)
ZIP_DECLARE_CODED(EArZipBadCRC, EArZipException, arMsgBadCRC)
ZIP_DECLARE_CODED(EArZipInflateBlock, EArZipException, arMsgInflateBlock)
ZIP_DECLARE_CODED(EArZipInvalid, EArZipException, arMsgInvalid)
ZIP_DECLARE_CODED(EArZipInvalidFactor, EArZipException, arMsgInvalidFactor)
ZIP_DECLARE_CODED(EArZipInvalidLFH, EArZipException, arMsgInvalidLFH)
ZIP_DECLARE_CODED(EArZipInvalidMethod, EArZipException, arMsgInvalidMethod)
ZIP_DECLARE_CODED(EArZipInvalidPassword, EArZipException, arMsgInvalidPassword)
ZIP_DECLARE_CODED(EArZipNoExtraction, EArZipException, arMsgNoExtraction)
ZIP_DECLARE_CODED(EArZipNoInsertion, EArZipException, arMsgNoInsertion)
ZIP_DECLARE_CODED(EArZipSpanOverwrite, EArZipException, arMsgSpanOverwrite)
ZIP_DECLARE_CODED(EArZipStreamFull, EArZipException, arMsgStreamFull)
ZIP_DECLARE_CODED(EArZipUnsupported, EArZipException, arMsgUnsupported)
ZIP_DECLARE_CODED(EArZipVersion, EArZipException, arMsgVersion)
ZIP_DECLARE_CODED(EArZipTooLarge, EArZipException, arMsgTooLarge)
ZIP_DECLARE_CODED(EArZipUnsafeName, EArZipException, arMsgUnsafeName)
ZIP_DECLARE_CODED(EArReadError, EArZipException, arMsgReadError)
ZIP_DECLARE_CODED(EArBBSSeekOutsideBuffer, EArZipException, arMsgBBSSeekOutside)
ZIP_DECLARE_CODED(EArBBSInvalidOrigin, EArZipException, arMsgBBSInvalidOrigin)

#undef ZIP_DECLARE_CODED

// Classes whose message takes arguments.
class EArVMSInvalidOrigin : public EArZipException {
public:
    explicit EArVMSInvalidOrigin(int origin);
};
class EArVMSErrorOpenSwap : public EArZipException {
public:
    explicit EArVMSErrorOpenSwap(const std::string& file);
};
class EArVMSSeekFail : public EArZipException {
public:
    explicit EArVMSSeekFail(const std::string& file);
};
class EArVMSReadFail : public EArZipException {
public:
    EArVMSReadFail(int count, const std::string& file);
};
class EArVMSWriteFail : public EArZipException {
public:
    EArVMSWriteFail(int count, const std::string& file);
};
class EArBBSReadTooManyBytes : public EArZipException {
public:
    explicit EArBBSReadTooManyBytes(int64_t count);
};
class EArBBSWriteTooManyBytes : public EArZipException {
public:
    explicit EArBBSWriteTooManyBytes(int64_t count);
};

// Fills a message text's "%d" and "%s" placeholders in order.
std::string FormatMessage(const std::string& text, const std::vector<std::string>& args);

enum class TArErrorClass : uint8_t {
    ecLibraryError = 0, ecInOutError = 1, ecFilerError = 2, ecFileCreateError = 3,
    ecFileOpenError = 4, ecOther = 6,
};

// The class and code reported for an exception in the failure event.
void ClassifyException(const std::exception& e, TArErrorClass& errorClass, int32_t& errorCode);

// The run time's input/output error: carries the operating system's error number.
class EArInOutError : public fw::EInOutError {
public:
    EArInOutError(std::string message, int code) : fw::EInOutError(std::move(message)), ErrorCode(code) {}
    int ErrorCode;
};

}  // namespace zip
