#include "richtext/document/rt_framework.h"

#include <map>
#include <mutex>

#include "framework/graphics/canvas.h"
#include "framework/graphics/printer.h"
#include "richtext/document/text_header.h"

namespace richtext {

uint8_t DefaultFontSize = 10;
int DefaultMetricsCapacity = 50;
uint8_t DefaultBulletChar = 108;
std::string DefaultBulletFont = "WingDings";
char DefaultDecimalChar = '.';

namespace {
bool initialized = false;
fw::TPrinter* printer = nullptr;
std::unique_ptr<fw::TCanvas> printerCanvas;
bool wordDelimiters[256];
int hexValues[256];


std::string DefaultMessage(int number) {
    switch (number) {
    case 56501: return "RTF files (*.rtf)|*.RTF|HTML files (*.htm,*.html)|*.HTM;*.HTML|Text files (*.txt)|*.TXT|All files (*.*)|*.*";
    case 56518: return "Graphic Files (*.BMP,*.WMF)|*.BMP;*.WMF";
    case 56520: return "Textfiles (*.TXT)|*.TXT";
    case 56521: return "Cannot use other objects than of type TRtObject.";
    case 56522: return "Graphic support was not linked. Please include unit RtEmOBJ to project.";
    case 56525: return "Save changed text?";
    case 56527: return "property NextToolBar was used recursively";
    case 56528: return "Wrong ScreenResMode in object ";
    case 56529: return "Text not found";
    case 56532: return "Please use only bitmaps";
    case 56535: return "Text-Writer class not found ";
    case 56536: return "Text-Reader class not found ";
    case 56537: return "Incorrect IO Class :";
    case 56541: return "Changes";
    case 56542: return "Input";
    case 56543: return "Delete";
    case 56544: return "Attribute Modification";
    case 56545: return "Indent Modification";
    case 56546: return "Spacing Modification";
    case 56547: return "Alignment Modification";
    case 56548: return "Tabs Modification";
    case 56549: return "Border Modification";
    case 56550: return "Deletion";
    case 56551: return "Drag and Drop";
    case 56552: return "Paste";
    default: return {};
    }
}
}  // namespace

std::function<std::string(int)> RtLoadMessage = DefaultMessage;

std::string RtMessage(int number) { return RtLoadMessage ? RtLoadMessage(number) : std::string(); }

std::string DocumentRelativePath(const std::string& folder, const std::string& name) {
    if (folder.empty() || name.empty()) return {};
    // "/x", "\\server\x" and "C:x" name places outside the document's folder
    if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return {};
    std::string path;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") return {};
        if (!part.empty() && part != ".") {
            if (!path.empty()) path += '/';
            path += part;
        }
        start = end + 1;
    }
    if (path.empty()) return {};
    std::string base = folder;
    if (base.back() != '/' && base.back() != '\\') base += '/';
    return base + path;
}

TDefaultReaderWriter& DefaultReaderWriter() {
    static TDefaultReaderWriter rw;
    return rw;
}

fw::TPersistent* CreateRegisteredClass(const std::string& className, fw::TComponent* owner) {
    const fw::TPersistentClass* c = fw::GetClass(className);
    if (!c || !c->Create) return nullptr;
    return c->Create(owner);
}

bool IsClassRegistered(const std::string& className) { return fw::GetClass(className) != nullptr; }

bool RegisterClassOnce(const fw::TPersistentClass& c) {
    if (fw::GetClass(c.ClassName)) return false;
    fw::RegisterClass(c.ClassName, c.Create, c.Type, c.IsComponent);
    return true;
}

void RegisterClassesOnce(std::initializer_list<fw::TPersistentClass> classes) {
    for (const fw::TPersistentClass& c : classes) RegisterClassOnce(c);
}

fw::TPrinter* RtPrinter() { return printer; }
fw::TCanvas* RtPrinterCanvas() { return printerCanvas.get(); }

bool IsWordDelimiter(uint8_t c) { return wordDelimiters[c]; }
int HexDigitValue(uint8_t c) { return hexValues[c]; }

bool RichTextDocumentInitialized() { return initialized; }

// Registration routines of the units, defined with their classes.
void RegisterTextReaderWriterClasses();
void RegisterObjectClasses();
void RegisterRtfClasses();
void RegisterHtmlClasses();
void ClearObjectExtensions();

void InitializeRichTextDocument() {
    if (initialized) return;
    DefaultReaderWriter();
    DefaultDecimalChar = '.';
    DefaultMetricsCapacity = 50;
    DefaultFontSize = 10;
    for (int c = 0; c < 256; ++c) wordDelimiters[c] = c <= 47 || (c >= 58 && c <= 64);
    for (int c = 0; c < 256; ++c) hexValues[c] = -1;
    for (int c = '0'; c <= '9'; ++c) hexValues[c] = c - '0';
    for (int c = 'a'; c <= 'f'; ++c) hexValues[c] = c - 'a' + 10;
    for (int c = 'A'; c <= 'F'; ++c) hexValues[c] = c - 'A' + 10;
    DefaultBulletChar = 108;
    DefaultBulletFont = "WingDings";
    printer = &fw::Printer();
    printerCanvas = std::make_unique<fw::TCanvas>();
    initialized = true;
    RegisterTextReaderWriterClasses();
    RegisterObjectClasses();
    RegisterRtfClasses();
    RegisterHtmlClasses();
}

void FinalizeRichTextDocument() {
    if (!initialized) return;
    DefaultReaderWriter() = TDefaultReaderWriter();
    printerCanvas.reset();
    if (PrinterReference().Selected) ReleasePrinterDC();
    printer = nullptr;
    DefaultBulletFont.clear();
    ClearObjectExtensions();
    initialized = false;
}

}  // namespace richtext
