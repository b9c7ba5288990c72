#pragma once
// The rules of the "Categories/Terms" page without a window: the text of every cell of the
// category and term grids, their drop-down lists, and what an edit, an addition or a
// deletion does to the open class. Messages and questions go through the dialog service;
// the window marks the class modified and runs the auto-save check first, and lays its
// grids out again afterwards.
#include <functional>
#include <string>
#include <vector>

#include "data/class_object.h"

namespace gradebook {

// Category grid columns.
enum : int { kCatName = 1, kCatWeight = 2, kCatScale = 3, kCatDrops = 4 };
// Term grid columns.
enum : int { kTermStart = 1, kTermEnd = 2, kTermName = 3 };

struct TPageList {
    std::vector<std::string> Items;
    int VisibleRows = 0;
};

class TCategoryTermEdits {
public:
    explicit TCategoryTermEdits(data::gradebooktype& c) : c_(c) {}

    // The deletion question of the window ("Are you sure you want to delete this " + what ...).
    std::function<bool(const std::string& what)> ConfirmDelete;

    static const char* CategoryHeading(int col);
    static const char* TermHeading(int col);

    std::string CategoryCell(int col, int row) const;
    TPageList CategoryList(int col) const;
    // A typed or chosen text in a category cell.
    void EditCategory(int col, int row, const std::string& text);
    // The end of a "% of Grade" edit: warns when the weights add up to more than 100; true
    // when it warned.
    bool EndCategoryEdit(int col);
    void AddCategory();
    // Row 0 or beyond: no category selected. True when a category was removed.
    bool DeleteCategory(int row);

    // Start and end in the locale's short date format, and the description.
    std::string TermCell(int col, int row) const;
    // A date in the locale's form or a description; false when a start date was refused.
    bool EditTerm(int col, int row, const std::string& text);
    void AddTerm();
    // True when a term was removed.
    bool DeleteTerm(int row);

private:
    data::gradebooktype& c_;
};

}  // namespace gradebook
