#pragma once
// Grade scales: ordered lists of grade descriptions (symbol, lowest percentage, credited
// percentage) that turn a percentage into a symbol and a typed symbol into points, kept in
// one process-wide set loaded from and saved to the setup file's [GSH] sections.
#include <cstdint>
#include <string>
#include <vector>

namespace data {

class TCustomIniFile;

// Face, size and colour of a display font (the windows make real fonts from it).
struct TFontSpec {
    std::string Name;
    int Size = 0;
    int32_t Color = 0;
};

struct GradeType {
    std::string Symbol;
    double MinPercent = 0;
    double CreditPercent = 0;
    double GC = 0;
    int32_t SpecialKind = 0;  // 0 ordinary, 1 multiplier, 2 exempt
    std::string MultiplierText;
    int32_t Colour = 0;
    double PointsForMax = 0;
    TFontSpec DisplayFont;
};

struct ScaleType {
    int32_t ChangeStamp = 0;  // DOS date-time of the last change
    bool GPAScale = false;
    std::vector<GradeType> Steps;
};

struct ScaleSetType {
    std::vector<std::string> ScaleNames;
    std::vector<int32_t> ScaleOwners;
    std::vector<ScaleType> Scales;
    TFontSpec BaseFont{"MS Sans Serif", 8, 0};
};

inline constexpr int32_t kSpecialOrdinary = 0;
inline constexpr int32_t kSpecialMultiplier = 1;
inline constexpr int32_t kSpecialExempt = 2;

// The process-wide set every class and report uses.
extern ScaleSetType GlobalScales;

ScaleSetType NewGradeScaleSet();
int GradeScaleCount(const ScaleSetType& set);
std::string FirstGradeScaleName(const ScaleSetType& set);

// 1-based number of the first scale of exactly that name visible to the class, or -1.
int FindGradeScale(const ScaleSetType& set, const std::string& name, int32_t classNumber);
// The same on GlobalScales, but 1 when nothing matches.
int FindClassGradeScale(int32_t classNumber, const std::string& name);
bool GradeScaleExists(const std::string& name, int32_t classNumber);
std::string GradeForScore(const ScaleSetType& set, int n, double score, double maximum);
void ComputeGradePointsForMax(ScaleSetType& set, double maximum);

void AddGradeScale(ScaleSetType& set, const std::string& name);
void AddGradeDescription(ScaleSetType& set, int n, const std::string& symbol, double minPercent, double gc,
                         int32_t kind, const std::string& multiplierText, double creditPercent, int32_t colour);
void DeleteGradeDescription(ScaleSetType& set, int n, int k);
void DeleteGradeScale(ScaleSetType& set, int n);
// Appends a copy of scale `source` (numbered from 0) under a new name and owner; the copy
// does not interpolate.
void CopyGradeScale(ScaleSetType& set, const std::string& newName, int source, int32_t owner);
void SortGradeDescriptions(ScaleSetType& set);
void RebuildGradeFonts(ScaleSetType& set);
// Trims and upper-cases every symbol in place (done before every grade computation).
void NormalizeGradeSymbols(ScaleSetType& set);

// The two built-in scales ("Default GradeScale", "Pass/Fail GradeScale") and the third one
// added when an installation file is merged ("GPA GradeScale").
void SetBuiltInGradeScales(ScaleSetType& set);
void AddGpaGradeScale(ScaleSetType& set);

void LoadGradeScales(ScaleSetType& set, TCustomIniFile& store);
void SaveGradeScales(ScaleSetType& set, TCustomIniFile& store);

// Lines of the class text posted to the server: "[section]" before a line whose section
// differs from the previous one, then key "=" value with line breaks escaped; blanks at the
// end of section, key and value removed; every line ended by a single CR.
class ClassLineWriter {
public:
    void WriteClassLine(std::string& text, const std::string& section, const std::string& key,
                        const std::string& value);
    void Reset() { lastSection_.clear(); }

private:
    std::string lastSection_;
};
void GradeScalesToText(const ScaleSetType& set, std::string& text, ClassLineWriter& writer);

// The current local time as a DOS date-time (0 outside 1980-2099).
int32_t DosDateTimeNow();

}  // namespace data
