#pragma once
// Shared services of the visual controls that are not controls themselves: the library's
// string table and its reader, the family's exceptions, the international settings read
// from the locale profile, the character classes of picture masks, and drawing helpers
// (button bevels, embossed and transparent bitmaps, text shortened with an ellipsis,
// rotated fonts, the keyboard shift state).
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/component.h"
#include "framework/core/exception.h"
#include "framework/core/string_table.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "framework/graphics/geometry.h"

namespace fw {
class TGraphicControl;
class TControl;
}  // namespace fw

namespace controls {

// --- library strings ---

// The family's string-table reader: its own messages on "UISRMGR_STRINGS", raising
// EStringResourceError.
class EStringResourceError : public fw::Exception {
public:
    using fw::Exception::Exception;
};

class TUiStringResource : public fw::TStringTableReader {
public:
    TUiStringResource(fw::HINSTANCE module, const std::string& resourceName);
};

// The two readers of the whole run: the reader's own messages and the library table
// ("VANTREL3_STRINGS_ENGLISH").
TUiStringResource& UiReaderMessages();
TUiStringResource& UiLibraryStrings();

// The library table's text for id; "Unknown" when the table has none.
std::string GetLibraryString(uint16_t id);

// Ids of the library texts the controls use.
enum : uint16_t {
    uiDuplicateCommand = 30169,
    uiTableNotFound = 30170,
    uiNoControllerAssigned = 30172,
    uiNoTimersAvailable = 30189,
    uiInvalidTriggerHandle = 30191,
    uiInvalidPageIndex = 30193,
    uiInvalidTabFont = 30195,
    uiNoCollection = 30241,
    uiBadCollectionOwner = 30242,
    uiItemIncompatible = 30243,
    uiLabelNotAttached = 30244,
    uiItemClassNotSet = 30245,
    uiNoCollectionForType = 30246,
    uiGridTableName = 30266,
    uiDefaultTableName = 30275,
    uiWordStarTableName = 30276,
    uiUnknownTableName = 30277,
    uiTabHeightSample = 30282,
    uiItemBaseName = 30326,
    uiFolderBaseName = 30327,
    uiPageBaseName = 30328,
    uiNoNotebookPages = 30333,
    uiYesChar = 30368,
    uiNoChar = 30369,
    uiTrueChar = 30370,
    uiFalseChar = 30371,
    uiCommandNameBase = 33768,
};

// --- exceptions ---

class EUiException : public fw::Exception {
public:
    using fw::Exception::Exception;
};

#define CONTROLS_DECLARE_UI_ERROR(Name, Base, Id)                       \
    class Name : public Base {                                          \
    public:                                                             \
        Name() : Base(GetLibraryString(Id)) {}                          \
        explicit Name(std::string message) : Base(std::move(message)) {} \
    };

class EControllerError : public EUiException {
public:
    using EUiException::EUiException;
};
class ECmdProcessorError : public EUiException {
public:
    using EUiException::EUiException;
};
class ENotebookError : public EUiException {
public:
    using EUiException::EUiException;
};
class ETimerPoolError : public EUiException {
public:
    using EUiException::EUiException;
};
CONTROLS_DECLARE_UI_ERROR(ENoTimersAvailable, EUiException, uiNoTimersAvailable)
CONTROLS_DECLARE_UI_ERROR(ENoControllerAssigned, EControllerError, uiNoControllerAssigned)
CONTROLS_DECLARE_UI_ERROR(EDuplicateCommand, ECmdProcessorError, uiDuplicateCommand)
CONTROLS_DECLARE_UI_ERROR(ETableNotFound, ECmdProcessorError, uiTableNotFound)
CONTROLS_DECLARE_UI_ERROR(EInvalidPageIndex, ENotebookError, uiInvalidPageIndex)
CONTROLS_DECLARE_UI_ERROR(EInvalidTabFont, ENotebookError, uiInvalidTabFont)
CONTROLS_DECLARE_UI_ERROR(EInvalidTriggerHandle, ETimerPoolError, uiInvalidTriggerHandle)

// --- international settings ---

// The locale profile's "intl" section: text values by key; nullopt when the key is absent.
using TIntlProfile = std::function<std::optional<std::string>(const std::string& key)>;

// The profile this system has: the values of the framework's format settings.
TIntlProfile FormatSettingsProfile();

class TUiIntlSup {
public:
    // Copies the defaults and reads the profile (the framework's format settings when none is
    // given).
    explicit TUiIntlSup(const TIntlProfile& profile = {});

    std::string CurrencyLtStr = "$";
    std::string CurrencyRtStr;
    char DecimalChar = '.';
    char CommaChar = ',';
    uint8_t CurrencyDigits = 2;
    char ListChar = ',';
    char SlashChar = '/';
    char TrueChar = 'T';
    char FalseChar = 'F';
    char YesChar = 'Y';
    char NoChar = 'N';
    std::string AMString;
    std::string PMString;
    char ColonChar = ':';
    std::string Country;
    uint8_t CurrencyForm = 0;
    std::array<std::string, 3> DateLiterals;  // the quoted texts of the long date picture
    std::string LongDatePicture;
    uint8_t NegCurrencyForm = 0;
    std::string ShortDatePicture;
    bool HourLeadingZero = false;
    bool TwelveHourClock = false;
};

// The process-wide settings (made on first use).
TUiIntlSup& UiIntlSup();

// --- character classes ---

using TCharSet256 = std::bitset<256>;

// Space, ",", "-", ".", the ASCII letters and the cp1252 letters from 128 to 255.
const TCharSet256& AlphaCharSet();

struct TUiUserData {
    TUiUserData();
    std::array<TCharSet256, 8> UserCharSet;  // every character but 0
    std::array<uint8_t, 8> ForceCase{};      // 0: no change
    std::array<char, 8> SubstChars{};        // 241 .. 248
};
TUiUserData& UiUserData();

// The year and month the family started with.
struct TUiDefaultDate {
    int Year = 0;
    int Month = 0;
};
const TUiDefaultDate& UiDefaultDate();

// --- drawing and window helpers ---

enum class TButtonStyle : uint8_t { bsAutoDetect, bsWin31, bsNew };

// A bitmap resource of the program (a BMP registered under name); nullptr when there is
// none or it is not a valid bitmap.
std::unique_ptr<fw::TBitmap> ModuleBitmap(const std::string& name);

// A cursor resource of the program (a Windows cursor file, .CUR, registered under name) made
// into a cursor with its hot spot; 0 (the window's default cursor) when there is none or it
// cannot be read. Monochrome cursors keep their AND and XOR masks; coloured ones show their
// pixels where the AND mask is clear.
uintptr_t ModuleCursor(const std::string& name);

// Shift flags from the current key states: Ctrl 4, Shift 2, Alt 8.
uint8_t ShiftFlagsNow();

inline int SmallerOf(int a, int b) { return a < b ? a : b; }
inline int LargerOf(int a, int b) { return a > b ? a : b; }
inline int WidthOfRect(const fw::TRect& r) { return r.Right - r.Left; }
inline int HeightOfRect(const fw::TRect& r) { return r.Bottom - r.Top; }

// A copy of font turned by angle degrees (counter-clockwise); the caller owns it.
std::unique_ptr<fw::TFont> MakeRotatedFont(const fw::TFont& font, int angle);

// Draws a button's frame into the client rectangle and returns the area inside it.
fw::TRect PaintButtonBevel(fw::TCanvas& canvas, const fw::TRect& client, bool down, TButtonStyle style,
                           bool flat);

// text shortened from its end until it fits maxWidth, with "..." appended when anything had
// to go; never below minChars characters of the text.
std::string FitTextWithEllipsis(const fw::TCanvas& canvas, const std::string& text, int minChars, int maxWidth);

// Whether one of the program's forms is active.
bool AppIsForeground();
// The current year rounded down to a whole century.
int CenturyEpoch();

// base followed by the first number from 1 that no component of form uses as its name.
// An invalid base raises fw::EComponentError.
std::string NextFreeComponentName(const fw::TComponent& form, const std::string& base);

// A disabled-looking copy of bitmap: the pixels not of colour drawn as a highlight with a
// shadow over it, on clBtnFace. The caller owns the result.
std::unique_ptr<fw::TBitmap> MakeEmbossedBitmap(const fw::TBitmap& bitmap, fw::TColor color);

// Fills canvas with what lies behind the graphic control: its parent's picture and the
// window-less siblings before it that overlap it.
void PaintBackgroundBehind(fw::TGraphicControl& control, fw::TCanvas& canvas);

// Draws the source rectangle of bitmap at x, y (stretched to width x height when both are not
// 0), leaving out the pixels of transparentColor.
void BlitWithTransparentColor(fw::TCanvas& canvas, const fw::TBitmap& bitmap, int x, int y,
                              fw::TColor transparentColor, const fw::TRect& source, int width, int height);

// Draws part of bitmap; clNone draws every pixel, clDefault leaves out the colour of the
// bottom-left pixel, any other colour leaves out that colour.
void DrawBitmapPart(fw::TCanvas& canvas, int x, int y, int width, int height, const fw::TRect& source,
                    const fw::TBitmap& bitmap, fw::TColor transparentColor);

}  // namespace controls
