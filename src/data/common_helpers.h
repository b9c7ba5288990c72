#pragma once
// Small routines nearly every window and data routine uses: a Yes/No confirmation, opening
// URLs and help pages, a checked file copy, the default student fields, today's stored date,
// an e-mail sanity check, lenient text-to-number conversions, number formatting, a few text
// utilities and setting a memo's text.
#include <cstdint>
#include <string>
#include <vector>

namespace data {

bool AskYesNo(const std::string& text);
void OpenInBrowser(const std::string& url);
void ShowOnlineHelp(int n);
// Every window's help request (its F1): the on-line help page of the window's help context in
// place of the framework's own help. The start-up makes it the application's help handler.
bool AnswerHelpRequest(uint16_t command, int32_t context, bool& callHelp);
void ServerReplyHook(const std::string& text);

// Deletes target, copies source over it; on failure says "Error trying to create [target]"
// and "Copy Failed From [source]" and returns false.
bool CopyFileChecked(const std::string& source, const std::string& target);
int64_t FileSizeOf(const std::string& path);

int DefaultFieldCount();
std::string DefaultFieldName(int i);
int OptionalFieldCount();
std::string OptionalFieldName(int i);

// Today as "mm-dd-yyyy".
std::string TodayText();

bool LooksLikeEmail(const std::string& text);
void WarnIfNotEmail(const std::string& text);

// Lenient conversions: text that is not a number reads as 0; they never fail.
int32_t SafeStrToInt(const std::string& text);
double SafeStrToFloat(const std::string& text);
std::string FormatRounded(double x);        // picture "#"
std::string FormatUpTo2Decimals(double x);  // picture "0.##"
// Exactly n decimals, cut (not rounded); always holds a ".".
std::string FormatFixedDecimals(int n, double x);
// Thousands grouped with ","; texts under four digits unchanged.
std::string InsertThousandsComma(int64_t n);
std::string FloatText(double x);

void TrimTrailingBlanks(std::string& text);
void TrimLeadingBlanks(std::string& text);
std::string RepeatChar(char c, int n);
std::string TakeCommaItem(std::string& list);
struct TRectangle {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
void SetRectangle(TRectangle& r, int left, int top, int right, int bottom);
// Sorts values[0 .. lastIndex] ascending, equal values keeping their order.
void SortRealsAscending(std::vector<double>& values, int lastIndex);
std::string BoolToTF(bool value);

// The text as it comes out of the 50,000-byte memo buffer: up to its first NUL and at most
// 49,999 characters (the buffer keeps its terminating NUL).
std::string MemoBufferText(const std::string& text);
// Clears the memo's lines and sets its text in one step through the memo buffer. A template,
// so that the data layer needs no window library: any memo with Lines().Clear() and SetText.
template <class Memo>
void SetMemoText(Memo& memo, const std::string& text) {
    memo.Lines().Clear();
    memo.SetText(MemoBufferText(text));
}

}  // namespace data
