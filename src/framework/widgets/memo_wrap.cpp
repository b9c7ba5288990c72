// A memo's word wrapping fitted to the words of its text: wrapping at words, as a memo does,
// unless a word is far longer than any line (a pasted run of letters), when the editor wraps at
// any character instead. Qt searches each wrapped line of such a word to the word's end, which
// makes laying out a word of n letters take time that grows with n squared.
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "framework/widgets/qt_bridge.h"

namespace fw {

namespace {

// Longer than any line a memo shows, and short enough that searching to its end costs nothing
// a teacher notices.
constexpr qsizetype kLongestWordWrapped = 1000;

bool IsWordEnd(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

bool HoldsOverlongWord(QStringView text) {
    qsizetype run = 0;
    for (QChar c : text) {
        run = IsWordEnd(c) ? 0 : run + 1;
        if (run > kLongestWordWrapped) return true;
    }
    return false;
}

void SetWrapAnywhere(QPlainTextEdit* edit, bool anywhere) {
    const QTextOption::WrapMode mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (edit->wordWrapMode() != mode) edit->setWordWrapMode(mode);
}

}  // namespace

void FitWrapToWords(QPlainTextEdit* edit) {
    bool overlong = false;
    for (QTextBlock b = edit->document()->firstBlock(); b.isValid() && !overlong; b = b.next())
        overlong = HoldsOverlongWord(b.text());
    SetWrapAnywhere(edit, overlong);
}

void PrepareWrapFor(QPlainTextEdit* edit, QStringView coming) {
    if (HoldsOverlongWord(coming)) SetWrapAnywhere(edit, true);
}

}  // namespace fw
