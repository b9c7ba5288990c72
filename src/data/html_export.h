#pragma once
// Shared routines for texts posted as web pages and numbers printed on tests and reports:
// expressions evaluated to a result text, number pictures ("$#,##0.00"), plain and rich texts
// as HTML fragments, font sizes as HTML sizes, pictures renamed to placeholders, and the
// random-number placeholders of maths questions.
#include <cstdint>
#include <string>
#include <vector>

namespace data {

struct questionfields;

// Picture files collected by RewriteImagePaths during one export.
extern std::vector<std::string> PostedImagePaths;
// The folder and next number of the picture files that embedded pictures write while a rich
// text is written as HTML.
extern std::string HtmlPictureFolder;
extern int32_t HtmlPictureNumber;

std::string StripExpressionChars(const std::string& text);
// "N/A" for any failure, an overflow included.
std::string EvaluateExpression(const std::string& text);
// "N/A" for a failure; a value beyond the range of a real number raises EOverflow.
std::string EvaluateExpressionText(const std::string& text);
std::string FormatByPicture(const std::string& numberText, const std::string& picture);
std::string HtmlFontTag(const std::string& face, int pointSize, const std::string& text);
std::string LineBreaksToHtml(const std::string& text);
std::string RemoveLineBreaks(const std::string& text);
int RewriteImagePaths(std::string& html);
// The text of a rich text without its formatting: paragraphs and line breaks as CR LF, tabs
// and cells as blanks, escaped and Unicode characters as cp1252 bytes, tables, pictures,
// field codes, headers and footers left out. Posted in place of the word editor's HTML while
// no word editor is installed.
std::string RichTextToPlainText(const std::string& rtf);
// question may be null (plain texts), variant -1 then.
std::string TextToHtml(const std::string& text, const questionfields* question, int variant);

// Every "<RNUM n>" of text replaced by version's value of variable n ("N/A" when the version
// has no value; a variable's formula, itself expanded, evaluated in its place), written
// through the variable's format picture; "<ANSWER>" replaced by the version's answer. Versions
// outside 1..MRO3 and texts without ">" come back as they are.
std::string ExpandRandomValues(const std::string& text, const questionfields& question, int version);

}  // namespace data
