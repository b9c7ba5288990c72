#pragma once
// TUiSplitter: a control split into two panes (sections) by a bar the user can drag. The
// bar's Position is its distance from the left (vertical) or top (horizontal) edge; the
// splitter sizes its sections from it whenever it is laid out, resized, painted or dragged.
#include <memory>
#include <string>

#include "controls/controller.h"

namespace controls {

class TUiSplitter;

// One pane of a splitter; presses on its empty area go to the splitter.
class TUiSection : public TUiCollectibleControl {
public:
    explicit TUiSection(fw::TComponent* AOwner);
    std::string ClassName() const override { return "TUiSection"; }
    // A section holding a client-aligned splitter as its first child shares that splitter's frame.
    bool Nested() const;
    void WndProc(fw::TMessage& Message) override;
};

enum class TSplitterOrientation : uint8_t { soVertical, soHorizontal };

class TUiSplitter : public TUiCustomControlEx {
public:
    explicit TUiSplitter(fw::TComponent* AOwner);
    ~TUiSplitter() override;
    std::string ClassName() const override { return "TUiSplitter"; }

    TUiSection* Section(int index) const;
    TUiCollection& Sections() { return *sections_; }

    bool AllowResize() const { return allowResize_; }
    void SetAllowResize(bool v) { allowResize_ = v; }
    bool AutoScale() const { return autoScale_; }
    void SetAutoScale(bool v) { autoScale_ = v; }
    bool AutoUpdate() const { return autoUpdate_; }
    void SetAutoUpdate(bool v) { autoUpdate_ = v; }
    fw::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(fw::TBorderStyle s);
    // The window's thin border of bsSingle; the client area lies inside it.
    int BorderWidth() const { return borderStyle_ == fw::TBorderStyle::bsSingle ? 1 : 0; }
    fw::TRect ClientRect() const override;
    TSplitterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TSplitterOrientation o);
    int Position() const { return position_; }
    void SetPosition(int v);
    fw::TColor ColorLeft() const { return colorLeft_; }
    void SetColorLeft(fw::TColor c);
    fw::TColor ColorRight() const { return colorRight_; }
    void SetColorRight(fw::TColor c);
    bool ShowHandle() const { return showHandle_; }
    void SetShowHandle(bool v);
    fw::TColor SplitterColor() const { return splitterColor_; }
    void SetSplitterColor(fw::TColor c);
    int SplitterSize() const { return splitterSize_; }
    void SetSplitterSize(int v);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v);

    // Whether the pointer is over the bar with dragging allowed, or a drag runs.
    bool Sizing() const { return sizing_; }
    void LayoutSections();
    // Drops the default sections before a stored state is read.
    void ReadState();

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;

    fw::TNotifyEvent OnOwnerDraw;
    fw::TNotifyEvent OnResize;

protected:
    void CreateWnd() override;
    void Paint() override;
    virtual void DoOwnerDraw();
    virtual void NotifyResize();

private:
    int Extent() const;
    void ClampPosition(int v);
    void TrackDrag(int x, int y);
    void InvalidateBar();
    // Whether the pointer at x, y is over the bar (within SplitterSize); sets the cursor.
    void UpdateSizing(int x, int y);

    std::unique_ptr<TUiCollection> sections_;
    bool allowResize_ = true, autoScale_ = true, autoUpdate_ = false;
    fw::TBorderStyle borderStyle_ = fw::TBorderStyle::bsNone;
    TSplitterOrientation orientation_ = TSplitterOrientation::soVertical;
    int position_ = 100;
    fw::TColor colorLeft_ = 0, colorRight_ = 0;
    bool showHandle_ = false;
    fw::TColor splitterColor_ = fw::clWindowText;
    int splitterSize_ = 3;
    bool ctl3D_ = true;
    bool sizing_ = false;
    bool dragging_ = false;
    int lastBarX_ = -1, lastBarY_ = -1;
};

}  // namespace controls
