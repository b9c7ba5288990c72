#pragma once
// The GIF unit's exception and the texts of its string table. Errors raise GIFException with
// one of these texts; problems that reading can step over are reported as warnings with them.
#include <string>

#include "framework/core/exception.h"
#include "framework/graphics/graphic.h"

namespace image {

// Raised with the texts below; a kind of the framework's invalid-graphic exception.
class GIFException : public fw::EInvalidGraphic {
public:
    using fw::EInvalidGraphic::EInvalidGraphic;
};

// The stream class of the codec refuses everything but its own writing with this plain
// exception.
class EGifStreamError : public fw::EStreamError {
public:
    using fw::EStreamError::EStreamError;
};

// Out-of-memory and invalid-graphic-operation failures of the scan-line writer.
class EGifOutOfMemory : public fw::EOutOfMemory {
public:
    using fw::EOutOfMemory::EOutOfMemory;
};
using fw::EInvalidGraphicOperation;

namespace gifmsg {
inline constexpr const char* InvalidSignature = "Invalid GIF signature";
inline constexpr const char* UnsupportedVersion = "Unsupported GIF version";
inline constexpr const char* PrematureEnd = "Premature end of data";
inline constexpr const char* UnknownBlockType = "Unknown GIF block type";
inline constexpr const char* InvalidExtensionIntroducer = "Invalid extension introducer";
inline constexpr const char* UnknownExtensionType = "Unknown extension type";
inline constexpr const char* ExtensionMismatch =
    "Internal error: Extension Instance does not match Extension Label";
inline constexpr const char* UnsupportedAppBlockSize =
    "Unsupported Application Extension block size";
inline constexpr const char* InvalidData = "Invalid GIF data";
inline constexpr const char* ExceedsScreen = "Image exceeds Logical Screen size";
inline constexpr const char* WidthTooSmall = "Image width too small for contained frames";
inline constexpr const char* HeightTooSmall = "Image height too small for contained frames";
inline constexpr const char* InvalidTrailer = "Invalid Image trailer";
inline constexpr const char* ColorTableOverflow = "Color table overflow";
inline constexpr const char* InvalidColorIndex = "Invalid color index";
inline constexpr const char* ColorTableEmpty = "Color table is empty";
inline constexpr const char* ImageEmpty = "Image is empty";
inline constexpr const char* InvalidPixelCoordinates = "Invalid pixel coordinates";
inline constexpr const char* CircularEntry = "Circular decoder table entry";
inline constexpr const char* BitBufferUnderrun = "Decoder bit buffer under-run";
inline constexpr const char* ColorNotInTable = "Color not in color table";
inline constexpr const char* InvalidStreamOperation = "Invalid stream operation";
inline constexpr const char* InvalidCodeSize = "Invalid LZW code size";
inline constexpr const char* InvalidDimensions = "Invalid image dimensions";
inline constexpr const char* UnsupportedPixelFormat = "Unsupported PixelFormat";
inline constexpr const char* DIBAllocFailed = "Failed to allocate memory for GIF DIB";
inline constexpr const char* NoDIB = "Image has no DIB";
inline constexpr const char* ScanLineOutOfRange = "Scan line index out of range";
inline constexpr const char* OutOfResources = "Out of system resources";
inline constexpr const char* Loading = "Loading...";
inline constexpr const char* Saving = "Saving...";
inline constexpr const char* Copying = "Copying...";
inline constexpr const char* Optimizing = "Optimizing...";
inline constexpr const char* NoColorTable = "No global or local color table defined";
inline constexpr const char* ObjectNotSupported = "Object type not supported for operation";
inline constexpr const char* UnsupportedClipboardFormat = "Unsupported clipboard format";
inline constexpr const char* ClipboardFailed = "Failed to store GIF on clipboard";
inline constexpr const char* InvalidReductionMethod = "Invalid reduction method";
}  // namespace gifmsg

[[noreturn]] inline void RaiseGIFError(const std::string& message) { throw GIFException(message); }

}  // namespace image
