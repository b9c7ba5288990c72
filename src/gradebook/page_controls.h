#pragma once
// Building the gradebook pages' controls in code: a control made with its owner, parent,
// name, caption and bounds in one call, and a page grid set up as every page grid is (row
// selection, no column selection, no row bar, cells fetched through events).
#include <string>

#include "framework/widgets/controls.h"
#include "grid/datagrid/data_grid.h"

namespace gradebook {

template <class T>
T* Place(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, const std::string& caption, int x,
         int y, int w, int h) {
    T* c = new T(owner);
    if (!name.empty()) c->SetName(name);
    c->SetParent(parent);
    if (!caption.empty()) c->SetCaption(caption);
    c->SetBounds(x, y, w, h);
    return c;
}

inline void SetUpPageGrid(grid::TgdGrid& g) {
    g.SetRowBarOn(false);
    g.SetStoreData(false);
    g.SetColMoving(false);
    g.SetRowMoving(false);
    g.SetRowSelectMode(grid::TgdRowSelectMode::rsSingle);
    g.SetColSelectMode(grid::TgdColSelectMode::csNone);
}

}  // namespace gradebook
