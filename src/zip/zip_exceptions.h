#pragma once
// The zip library's exceptions and its message table. Every error carries a numeric code, the
// id of the message-table entry that gave its text; the failure event reports that code and
// the application shows GetString(code) to the teacher.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/coded_exception.h"
#include "framework/core/exception.h"
#include "framework/core/string_table.h"

namespace zip {

// The library's string-table reader: the message table "AR_STRINGS_ENGLISH" and the reader's
// own texts "ARSRMGR_STRINGS". An absent id gives an empty text; a missing or malformed
// table raises fw::EStringResourceError when the reader is made.
class TArStringResource : public fw::TStringTableReader {
public:
    TArStringResource(fw::HINSTANCE module, const std::string& resourceName);
};

// The two readers of the whole run: the message table and the reader's own texts.
const TArStringResource& ArStrings();
const TArStringResource& ArReaderMessages();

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
    arMsgTooLarge = 400, arMsgUnsafeName = 401, arMsgZip64 = 402,
};

class EArException : public fw::ECodedException {
public:
    EArException(std::string message, int32_t code) : fw::ECodedException(code, std::move(message)) {}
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
ZIP_DECLARE_CODED(EArZipZip64, EArZipException, arMsgZip64)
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
