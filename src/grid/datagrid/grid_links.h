#pragma once
// The grid's side of its links to a mask definitions component and an image-list component:
// each link is bound to its grid; the image link repaints the grid when the pictures change or
// the component goes away, the mask link only ties the component to the grid.
#include "grid/base/links.h"

namespace grid {

class TgdBaseGrid;

class TgdGridMaskLink : public TgdMaskLink {
public:
    explicit TgdGridMaskLink(TgdBaseGrid& grid) : grid_(grid) {}
    TgdBaseGrid& Grid() const { return grid_; }

private:
    TgdBaseGrid& grid_;
};

class TgdGridImageLink : public TgdImageLink {
public:
    explicit TgdGridImageLink(TgdBaseGrid& grid) : grid_(grid) {}
    TgdBaseGrid& Grid() const { return grid_; }
    void ImageListChanged() override;
    void ImageListRemoved() override;

private:
    TgdBaseGrid& grid_;
};

}  // namespace grid
