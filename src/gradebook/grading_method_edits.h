#pragma once
// The rules of the "Grading Method" page without a window: which grade scales the page
// lists (the shared ones and the open class's own curves), the text of every cell of the
// grade-step grid, and what an edit, a new or deleted scale or step, a curve and the GPA
// switch do. The scales belong to the whole program (the process-wide set); a curve made
// here belongs to the open class only. Messages and questions go through the dialog
// service; the window marks the class modified and runs the auto-save check first.
#include <functional>
#include <string>
#include <vector>

#include "data/class_object.h"
#include "data/grade_scales.h"

namespace gradebook {

// Grade-step grid columns.
enum : int {
    kStepCount = 1, kStepSymbol = 2, kStepMin = 3, kStepPoints = 4, kStepColor = 5, kStepSpecial = 6,
    kStepMultiplier = 7
};
inline constexpr int kStepColumns = 7;

const char* GradeStepHeading(int col);
const char* SpecialScoreText(int kind);
// "No" 0, "Yes, use Multiplier" 1, anything else 2.
int SpecialScoreKind(const std::string& text);

// A scale as it was when an edit of one of its cells began (its position in the set, -1 for
// none), kept by the window for that edit's undo.
struct TKeptScale {
    int Scale = -1;
    data::ScaleType Value;
};

class TGradingMethodEdits {
public:
    explicit TGradingMethodEdits(data::gradebooktype& c) : c_(c) {}

    std::function<bool(const std::string& what)> ConfirmDelete;

    // Positions (0-based) in the scale set of the listed scales, in set order.
    std::vector<int> ListedScales() const;
    std::vector<std::string> ListedNames() const;
    // "Final Grade", then every assignment name.
    std::vector<std::string> CounterItems() const;

    // A cell of step row `row` of scale `scale` (0-based in the set); counter 0 counts final
    // grades, n assignment n.
    std::string Cell(int scale, int counter, int col, int row) const;
    void Edit(int scale, int col, int row, const std::string& text);
    // A scale as it was when an edit of one of its cells began, and its return when that edit
    // is undone: an edit stamps the scale with the time of the change, which a replayed old
    // value would stamp anew.
    void KeepScaleBeforeEdit(int scale, TKeptScale& kept) const;
    bool PutBackScale(int scale, TKeptScale& kept) const;
    // The colour of a step.
    void SetColour(int scale, int row, int32_t colour);

    // Asks for a new scale's name; true when one was added (as the last scale).
    bool NewScale();
    // True when the scale was deleted.
    bool DeleteScale(int scale);
    void AddStep(int scale);
    bool DeleteStep(int scale, int row);
    // Copies the scale as a curve for assignment `counter`; the new scale's position, -1
    // when nothing was made.
    int Curve(int scale, int counter);
    // The name a curve for the assignment gets: "~Curve:" + name, with 1, 2, ... appended
    // while that name is taken.
    static std::string CurveName(const std::string& assignment);
    // The GPA switch; warns when it is switched on.
    void SetGpa(int scale, bool on);

private:
    bool Valid(int scale) const;
    data::gradebooktype& c_;
};

}  // namespace gradebook
