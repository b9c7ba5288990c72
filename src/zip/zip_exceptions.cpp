#include "zip/zip_exceptions.h"

#include <algorithm>
#include <cstring>

namespace zip {

namespace {

// The message table, ids ascending with gaps. Entries 50-64, 80-84 and 100-291 are texts of
// the same table that dialogs and listings of archive tools show; the library code itself uses
// the exception, prompt and log entries.
const std::pair<int, const char*> kMessages[] = {
    {1, "Cannot extract file - newer version required"},
    {2, "Cannot extract file - unsupported compression method"},
    {3, "Cannot extract file - no extraction support provided"},
    {4, "Cannot extract file - invalid password"},
    {5, "Cannot insert file - no insertion support provided"},
    {6, "Invalid Reduce Factor"},
    {7, "Cannot insert file - duplicates stored name"},
    {8, "Cannot insert file - unsupported compression method"},
    {9, "Process aborted by user"},
    {10, "Archive is busy - cannot process new requests"},
    {11, "Insert floppy"},
    {12, "Insert the last disk in the spanned disk set"},
    {13, "Spanned archives must be opened as file streams"},
    {14, "Insert disk number %d of the spanned disk set"},
    {15, "Cannot update an existing spanned disk set"},
    {16, "Cannot make a self-extracting spanned disk set"},
    {17, "Insert a blank floppy disk"},
    {18, "Stream write error"},
    {19, "Directory does not exist"},
    {20, "Cannot inflate block"},
    {21, "Cannot truncate this type of stream"},
    {22, "Error truncating Zip File"},
    {23, "Failed CRC Check"},
    {24, "Stub must be an executable"},
    {25, "File not found"},
    {26, "Invalid Local File Header entry"},
    {27, "Archive does not exist - FileName is blank"},
    {28, "Invalid file - not a PKZip file"},
    {29, "Error reading archive"},
    {30, "Invalid archive item index"},
    {31, "Invalid archive size threshold"},
    {32, "Specify spanned image file # "},
    {33, "Specify the last file name in the spanned image set"},
    {34, "Image file name"},
    {40, "BBS: request to read too many bytes [%d]"},
    {41, "BBS: New position is outside the buffer"},
    {42, "BBS: Invalid Origin value"},
    {43, "BBS: request to write too many bytes [%d]"},
    {50, "Cannot load cabinet.dll"},
    {51, "FCI cannot open file"},
    {52, "FCI cannot read file"},
    {53, "FCI cannot write file"},
    {54, "FCI close file error"},
    {55, "FCI file seek error"},
    {56, "FCI file delete error"},
    {57, "FCI cannot add file"},
    {58, "FCI cannot create context"},
    {59, "FCI cannot flush cabinet"},
    {60, "FCI cannot flush folder"},
    {61, "FDI cannot enumerate files"},
    {62, "FDI cannot create context"},
    {63, "Invalid cab file template"},
    {64, "Invalid file - not a cabinet file"},
    {80, "TArSlidingWindowStream.Write: Not at end of stream"},
    {81, "TArSlidingWindowStream.bsWriteChunk: seek failed"},
    {82, "TArSlidingWindowStream.bsWriteChunk: write failed"},
    {83, "TArSlidingWindowStream.Seek: invalid origin"},
    {84, "TArSlidingWindowStream.Seek: invalid new position"},
    {100, "Version %s"},
    {101, "Stored"},
    {102, "Shrunk"},
    {103, "Reduced"},
    {104, "Reduced"},
    {105, "Reduced"},
    {106, "Reduced"},
    {107, "Imploded"},
    {108, "Tokenized"},
    {109, "Deflated"},
    {110, "Enhanced Deflation"},
    {111, "DCL Imploded"},
    {112, "Best Method"},
    {113, "Compressed Size: %d"},
    {114, "Uncompressed Size: %d"},
    {115, "Compression Method: %s"},
    {116, "Compression Ratio: %2.0f%%"},
    {117, "CRC: %x"},
    {118, "r"},
    {119, "h"},
    {120, "s"},
    {121, "a"},
    {122, "External File Attributes: %s"},
    {123, "File Type: %s"},
    {124, "Text"},
    {125, "Binary"},
    {126, "Encryption: %s"},
    {127, "Encrypted"},
    {128, "Not Encrypted"},
    {129, "Unknown"},
    {130, "Time Stamp: %s"},
    {131, "Made by Version: %f"},
    {132, "Version Needed to Extract: %f"},
    {133, "Comment: %s"},
    {134, "*.zip"},
    {135, "PKZip Archives (*.zip)|*.zip|Self Extracting Archives (*.exe)|*.exe|All Files (*.*)|*.*"},
    {136, "Select File Name"},
    {137, "OK"},
    {138, "Cancel"},
    {139, "Select Directory"},
    {140, "Enter Password"},
    {141, "&Password"},
    {142, "&Verify"},
    {150, "*.cab"},
    {151, "Cabinet Archives (*.cab)|*.CAB|All Files (*.*)|*.*"},
    {152, "*.txt"},
    {153, "Text Files (*.txt)|*.TXT|All Files (*.*)|*.*"},
    {154, "*.exe"},
    {155, "Self-Extracting Zip Files (*.exe)|*.EXE|All Files (*.*)|*.*"},
    {200, "VMS: request to read too many bytes [%d]"},
    {201, "VMS: invalid origin %d, should be 0, 1, 2"},
    {202, "VMS: Cannot open swap file %s"},
    {203, "VMS: Failed to seek in swap file %s"},
    {204, "VMS: Failed to read %d bytes from swap file %s"},
    {205, "VMS: Failed to write %d bytes to swap file %s"},
    {206, "VMS: request to write too many bytes [%d]"},
    {250, "Name"},
    {251, "Packed"},
    {252, "Method"},
    {253, "Ratio (%)"},
    {254, "CRC32"},
    {255, "Attributes"},
    {256, "Format"},
    {257, "Encrypted"},
    {258, "Time Stamp"},
    {259, "Size"},
    {260, "Version Made"},
    {261, "Version Needed"},
    {262, "Path"},
    {263, "Partial"},
    {264, "Executable"},
    {290, "None"},
    {291, "MSZip"},
    {310, " added "},
    {311, " deleted "},
    {312, " extracted "},
    {313, " freshened "},
    {314, " moved "},
    {315, " replaced "},
    {316, " logging "},
    {400, "Cannot store file - archives and members of 4 GB or more are not supported"},
    {401, "Cannot extract file - the name leads outside the target folder"},
};

}  // namespace

TArStringResource::TArStringResource() : entries_(std::begin(kMessages), std::end(kMessages)) {}

std::string TArStringResource::GetString(int id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const std::pair<int, const char*>& e, int v) { return e.first < v; });
    if (it == entries_.end() || it->first != id) return {};
    return it->second;
}

void TArStringResource::GetAsciiZ(int id, char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    std::string s = GetString(id);
    if (static_cast<int>(s.size()) >= size) s.resize(static_cast<size_t>(size - 1));
    std::memcpy(buffer, s.data(), s.size());
    buffer[s.size()] = '\0';
}

int TArStringResource::Count() const { return static_cast<int>(entries_.size()); }

const TArStringResource& ArStrings() {
    static const TArStringResource table;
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
