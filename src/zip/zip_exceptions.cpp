#include "zip/zip_exceptions.h"

#include <algorithm>
#include <cstring>

namespace zip {


TArStringResource::TArStringResource(fw::HINSTANCE module, const std::string& resourceName)
    : fw::TStringTableReader(module, resourceName, "ARSRMGR_STRINGS",
                             [](const std::string& message) { throw fw::EStringResourceError(message); }) {}

const TArStringResource& ArStrings() {
    static const TArStringResource table(fw::HInstance, "AR_STRINGS_ENGLISH");
    return table;
}

const TArStringResource& ArReaderMessages() {
    static const TArStringResource table(fw::HInstance, "ARSRMGR_STRINGS");
    return table;
}

std::string FormatMessage(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's')) {
            if (next < args.size()) out += args[next++];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {
std::string Msg(int id, std::vector<std::string> args) { return FormatMessage(ArStrings().GetString(id), args); }
}  // namespace

EArVMSInvalidOrigin::EArVMSInvalidOrigin(int origin)
    : EArZipException(Msg(arMsgVMSInvalidOrigin, {std::to_string(origin)}), arMsgVMSInvalidOrigin) {}
EArVMSErrorOpenSwap::EArVMSErrorOpenSwap(const std::string& file)
    : EArZipException(Msg(arMsgVMSOpenSwap, {file}), arMsgVMSOpenSwap) {}
EArVMSSeekFail::EArVMSSeekFail(const std::string& file)
    : EArZipException(Msg(arMsgVMSSeekFail, {file}), arMsgVMSSeekFail) {}
EArVMSReadFail::EArVMSReadFail(int count, const std::string& file)
    : EArZipException(Msg(arMsgVMSReadFail, {std::to_string(count), file}), arMsgVMSReadFail) {}
EArVMSWriteFail::EArVMSWriteFail(int count, const std::string& file)
    : EArZipException(Msg(arMsgVMSWriteFail, {std::to_string(count), file}), arMsgVMSWriteFail) {}
EArBBSReadTooManyBytes::EArBBSReadTooManyBytes(int64_t count)
    : EArZipException(Msg(arMsgBBSReadTooMany, {std::to_string(count)}), arMsgBBSReadTooMany) {}
EArBBSWriteTooManyBytes::EArBBSWriteTooManyBytes(int64_t count)
    : EArZipException(Msg(arMsgBBSWriteTooMany, {std::to_string(count)}), arMsgBBSWriteTooMany) {}

void ClassifyException(const std::exception& e, TArErrorClass& errorClass, int32_t& errorCode) {
    errorClass = TArErrorClass::ecOther;
    errorCode = 0;
    if (auto* ar = dynamic_cast<const EArException*>(&e)) {
        errorClass = TArErrorClass::ecLibraryError;
        errorCode = ar->ErrorCode;
    } else if (auto* io = dynamic_cast<const EArInOutError*>(&e)) {
        errorClass = TArErrorClass::ecInOutError;
        errorCode = io->ErrorCode;
    } else if (dynamic_cast<const fw::EInOutError*>(&e)) {
        errorClass = TArErrorClass::ecInOutError;
    } else if (dynamic_cast<const fw::EFOpenError*>(&e)) {
        errorClass = TArErrorClass::ecFileOpenError;
    } else if (dynamic_cast<const fw::EFCreateError*>(&e)) {
        errorClass = TArErrorClass::ecFileCreateError;
    } else if (dynamic_cast<const fw::EStreamError*>(&e)) {
        errorClass = TArErrorClass::ecFilerError;
    }
}

}  // namespace zip
