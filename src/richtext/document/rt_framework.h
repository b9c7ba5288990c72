#pragma once
// Shared declarations of the rich-text library: the class registry of readers, writers and
// embedded objects (looked up by name without regard to case), the default reader and writer
// class names, the abstract reader and writer bases, the library's messages, the
// word-delimiter and hexadecimal-digit tables, and the explicit start-up call.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "framework/core/class_registry.h"
#include "framework/core/component.h"
#include "framework/core/streams.h"
#include "richtext/document/rt_defs.h"

namespace fw {
class TCanvas;
class TPrinter;
}  // namespace fw

namespace richtext {

class TRtRTFText;
class TTextHeader;

// Starts the library once: default reader/writer names, tables, class registrations, the
// printer object and the shared printer canvas. The program and test fixtures call it; a
// second call does nothing.
void InitializeRichTextDocument();
bool RichTextDocumentInitialized();
// Ends the library (the program's last step): frees the shared canvas, releases the printer
// reference device, forgets the extension registry and restores the start-up defaults, so
// that a later start begins afresh.
void FinalizeRichTextDocument();

// The class library's printer object and a canvas on the printer reference device that every
// document measures with (both exist between start-up and finalization; nil outside).
fw::TPrinter* RtPrinter();
fw::TCanvas* RtPrinterCanvas();

struct TDefaultReaderWriter {
    std::string TextWriter = "TRtTextWriter", RTFWriter = "TRtRTFWriter", HTMLWriter = "TRtHTMLWriter";
    std::string TextReader = "TRtTextReader", RTFReader = "TRtRTFReader", HTMLReader = "TRtHTMLReader";
};
TDefaultReaderWriter& DefaultReaderWriter();

// ---- class registry (the class library's, names compared ignoring case) ----
// Registers a class unless one of the same name is registered already; true when added.
template <class T>
bool RegisterClassOnce(const std::string& className) {
    if (fw::GetClass(className)) return false;
    fw::RegisterClass<T>(className);
    return true;
}
// The same for a class record; RegisterClassesOnce for each of several.
template <class T>
fw::TPersistentClass RtClass(const std::string& className) {
    fw::TPersistentClass c;
    c.ClassName = className;
    if constexpr (std::is_base_of_v<fw::TComponent, T>) {
        c.Create = [](fw::TComponent* owner) -> fw::TPersistent* { return new T(owner); };
        c.IsComponent = true;
    } else {
        c.Create = [](fw::TComponent*) -> fw::TPersistent* { return new T(); };
    }
    c.Type = std::type_index(typeid(T));
    return c;
}
bool RegisterClassOnce(const fw::TPersistentClass& c);
void RegisterClassesOnce(std::initializer_list<fw::TPersistentClass> classes);
// Creates an instance of the registered class; nullptr when the name is unknown.
fw::TPersistent* CreateRegisteredClass(const std::string& className, fw::TComponent* owner = nullptr);
bool IsClassRegistered(const std::string& className);

// ---- messages ----
// Message lookup of the library (56501..56565); replaceable by the program.
extern std::function<std::string(int)> RtLoadMessage;
std::string RtMessage(int number);

// ---- files a document names ----
// The file a document refers to by name (a picture's source, an INCLUDEPICTURE field), looked
// for in the document's folder: folder + name for a relative name that stays inside the folder.
// Empty for an absolute or drive-qualified name, a name with a ".." part, or without a folder.
// Both "\" and "/" separate folders in the name; the result uses "/".
std::string DocumentRelativePath(const std::string& folder, const std::string& name);

// ---- tables ----
// True for characters that separate words (codes 0..47 and 58..64).
bool IsWordDelimiter(uint8_t c);
// Value of a hexadecimal digit, -1 for other characters.
int HexDigitValue(uint8_t c);

extern uint8_t DefaultFontSize;      // 10
extern int DefaultMetricsCapacity;   // 50
extern uint8_t DefaultBulletChar;    // 108
extern std::string DefaultBulletFont;  // "WingDings"
extern char DefaultDecimalChar;      // '.'

// ---- reader and writer bases ----
class TRtCustomTextReader : public fw::TPersistent {
public:
    virtual int ReadSpecialChar(int c) = 0;
    virtual int ReadChar(int c) = 0;
    virtual int PutChar(int c) = 0;
    virtual void AttachStream(fw::TStream* stream) = 0;
    virtual int Parse(fw::TStream* stream, TParagraph*& firstParagraph) = 0;
    virtual std::string GetTagValue(const std::string&) { return {}; }

    // Set by the I/O layer before Parse.
    TRtRTFText* Document = nullptr;
    TTextHeader* Header = nullptr;
    TParagraph* ParToFill = nullptr;  // nil: build a separate chain (insert)
    // The separate chain a read without ParToFill builds; the caller takes it after Parse
    // (what is left here is freed with the reader, also after a failed read).
    TChainLink<TParagraph> Chain;
    TParagraph ParTemplate;
    TAttr CurrentAttr;
    int32_t ParCounter = 0;
    bool InsertMode = false;
    bool ClipboardInsert = false;
    bool PasteIntoCell = false;
    bool LoadingFormData = false;
    std::string HTMLFilePath;
    int HTMLStoreComment = 0;
    uint8_t DefaultFont = 0;
    uint8_t Result = 0;
    // Set by the reader: the letters of the text it could not keep (a character the code page
    // has no byte for that came with no stand-in, or with "?" standing in for it).
    int32_t LettersLost = 0;
};

class TRtCustomTextWriter : public fw::TPersistent {
public:
    virtual void WriteNumber(std::string& out, int32_t value) = 0;
    virtual void WriteHexByte(std::string& out, uint8_t b) = 0;
    virtual int WriteHexBlock(const void* data, int count) = 0;
    virtual int Init() = 0;
    virtual int WriteHeader(fw::TStream* stream) = 0;
    virtual int WriteBody(fw::TStream* stream) = 0;
    virtual int WriteFooter(fw::TStream* stream) = 0;
    virtual std::string EscapeString(const std::string& text) = 0;
};

}  // namespace richtext
