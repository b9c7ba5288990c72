#pragma once
// What the gradebook's windows share when they build their controls in code: a named control
// on its parent, the set-up of a grid whose cells the window answers, and the text or check
// state a grid edit ended with.
#include <string>

#include "framework/widgets/controls.h"
#include "grid/datagrid/data_grid.h"

namespace gradebook {

template <class T>
T* Make(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, const std::string& caption = "") {
    T* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}

// A grid whose every cell the window answers: nothing stored in the grid, no row bar, no moving
// of lines, one row selected at a time and no column selection.
void SetupAnsweredGrid(grid::TgdGrid& g);
// The text or the check state of the current cell's edit.
std::string EditedCellText(grid::TgdBaseGrid& g);
bool EditedCellChecked(grid::TgdBaseGrid& g);

}  // namespace gradebook
