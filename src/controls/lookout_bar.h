#pragma once
// TUiLookOutBar: a vertical navigation bar of folders. Each folder is a full-width button;
// the items of the open folder show as icons with captions between the buttons above it
// and those below it. Clicking another folder's button slides the buttons over to open it;
// clicking an item fires OnItemClick; items can be dragged to another place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/controller.h"
#include "controls/speed_button.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/font.h"

namespace controls {

class TUiLookOutBar;

// A list of equally sized images for the items.
class TUiImageList : public fw::TComponent {
public:
    TUiImageList(fw::TComponent* AOwner, int width, int height) : fw::TComponent(AOwner), width_(width), height_(height) {}
    std::string ClassName() const override { return "TUiImageList"; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(images_.size()); }
    // Adds a copy; the bottom-left pixel's colour is the transparent one. Returns its index.
    int Add(const fw::TBitmap& image);
    void Draw(fw::TCanvas& canvas, int x, int y, int index) const;
    const fw::TBitmap& Image(int index) const { return *images_.at(static_cast<size_t>(index)); }
    fw::TNotifyEvent OnChange;

private:
    int width_, height_;
    std::vector<std::unique_ptr<fw::TBitmap>> images_;
};

// A plain picture for an item of a list of size x size images: a rounded badge in the given
// colour, with a white initial on it when one is given, on a clear ground (the bottom-left
// pixel, the image list's transparent colour).
fw::TBitmap LookOutBadge(int size, fw::TColor color, const std::string& initial = std::string());

class TUiLookOutItem : public TUiCollectible {
public:
    explicit TUiLookOutItem(fw::TComponent* AOwner);
    std::string ClassName() const override { return "TUiLookOutItem"; }
    std::string DisplayText() const override;
    std::string BaseName() const override { return GetLibraryString(uiItemBaseName); }
    void Assign(const fw::TPersistent& source) override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& s);
    const std::string& Description() const { return description_; }
    void SetDescription(const std::string& s) { description_ = s; }
    int IconIndex() const { return iconIndex_; }
    void SetIconIndex(int v);

    fw::TRect IconRect{}, LabelRect{};
    std::string DisplayCaption;

private:
    std::string caption_, description_;
    int iconIndex_ = -1;
};

enum class TUiIconSize : uint8_t { isLarge, isSmall };

class TUiLookOutFolder : public TUiCollectible {
public:
    explicit TUiLookOutFolder(fw::TComponent* AOwner);
    ~TUiLookOutFolder() override;
    std::string ClassName() const override { return "TUiLookOutFolder"; }
    std::string DisplayText() const override;
    std::string BaseName() const override { return GetLibraryString(uiFolderBaseName); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& s);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    TUiIconSize IconSize() const { return iconSize_; }
    void SetIconSize(TUiIconSize s);
    TUiCollection& ItemCollection() { return *items_; }
    int GetItemCount() const { return items_->Count(); }
    // fw::EListError outside the items.
    TUiLookOutItem* GetItem(int index) const;

    std::string DisplayCaption;
    fw::TRect ButtonRect{};

private:
    void Changed();
    std::string caption_;
    bool enabled_ = true;
    TUiIconSize iconSize_ = TUiIconSize::isLarge;
    std::unique_ptr<TUiCollection> items_;
};

enum class TUiBackgroundMethod : uint8_t { bmNone, bmNormal, bmStretch };
enum class TUiFolderDrawingStyle : uint8_t { dsDefault, dsEtched };

using TFolderChangeEvent = std::function<void(fw::TObject* Sender, int Index, bool& AllowChange, bool Dragging)>;
using TFolderChangedEvent = std::function<void(fw::TObject* Sender, int Index)>;
using TFolderClickEvent =
    std::function<void(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int Index)>;
using TItemClickEvent = TFolderClickEvent;
using TMouseOverItemEvent = std::function<void(fw::TObject* Sender, TUiLookOutItem* Item)>;
using TLookOutDragOverEvent = std::function<void(fw::TObject* Sender, fw::TObject* Source, int X, int Y, int State,
                                                 bool& AcceptFolder, bool& AcceptItem)>;
using TLookOutDragDropEvent =
    std::function<void(fw::TObject* Sender, fw::TObject* Source, int X, int Y, int FolderIndex, int ItemIndex)>;

// An item's command as its Tag: the folder and place it was built in, so that the command
// stays with the item when the teacher drags it elsewhere (a Tag copies with a moved item).
// LookOutCommandOf leaves folder and item as they are for a Tag of 0 (an item without one).
int LookOutCommandTag(int folder, int item);
void LookOutCommandOf(int tag, int& folder, int& item);

// Plays a system sound alias; false when it cannot. By default the framework's PlaySound.
using TSoundPlayer = std::function<bool(const std::string& alias)>;
TSoundPlayer SetSoundPlayer(TSoundPlayer player);

class TUiLookOutBar : public TUiCustomControlEx {
public:
    explicit TUiLookOutBar(fw::TComponent* AOwner);
    ~TUiLookOutBar() override;
    std::string ClassName() const override { return "TUiLookOutBar"; }

    // --- folders and items ---
    TUiCollection& FolderCollection() { return *folders_; }
    int GetFolderCount() const { return folders_->Count(); }
    // fw::EListError outside the folders.
    TUiLookOutFolder* GetFolder(int index) const;
    TUiLookOutFolder* InsertFolder(const std::string& caption, int index);
    TUiLookOutItem* InsertItem(const std::string& caption, int folderIndex, int itemIndex, int iconIndex);
    void RemoveFolder(int index);
    int ActiveFolder() const { return activeFolder_; }
    void SetActiveFolder(int index);

    // --- properties ---
    bool AllowRearrange() const { return allowRearrange_; }
    void SetAllowRearrange(bool v) { allowRearrange_ = v; }
    fw::TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(fw::TColor c);
    fw::TBitmap* BackgroundImage() const { return backgroundImage_.get(); }
    void SetBackgroundImage(const fw::TBitmap* b);
    TUiBackgroundMethod BackgroundMethod() const { return backgroundMethod_; }
    void SetBackgroundMethod(TUiBackgroundMethod m);
    fw::TBorderStyle BorderStyle() const { return borderStyle_; }
    // bsSingle gives the bar a sunken client edge (the bar is always drawn 3-D).
    void SetBorderStyle(fw::TBorderStyle s);
    // The width of that edge (0 with bsNone); the client area lies inside it.
    int BorderWidth() const { return borderStyle_ == fw::TBorderStyle::bsSingle ? 2 : 0; }
    fw::TRect ClientRect() const override;
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int v);
    TUiFolderDrawingStyle DrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(TUiFolderDrawingStyle s);
    TUiImageList* Images() const { return images_; }
    void SetImages(TUiImageList* list);
    fw::TFont& ItemFont() { return *itemFont_; }
    void SetItemFont(const fw::TFont& f);
    bool PlaySounds() const { return playSounds_; }
    void SetPlaySounds(bool v) { playSounds_ = v; }
    int ScrollDelta() const { return scrollDelta_; }
    void SetScrollDelta(int v) { scrollDelta_ = v < 0 ? 0 : v; }
    const std::string& SoundAlias() const { return soundAlias_; }
    void SetSoundAlias(const std::string& s) { soundAlias_ = s; }
    TUiAbstractStore* Storage() const { return storage_; }
    void SetStorage(TUiAbstractStore* s);

    // --- state ---
    int TopItem() const { return topItem_; }
    int HotItem() const { return hotItem_; }
    int HotButton() const { return hotButton_; }
    const fw::TRect& ItemArea() const { return itemArea_; }
    TUiSpeedButton& ScrollUpButton() { return *scrollUp_; }
    TUiSpeedButton& ScrollDownButton() { return *scrollDown_; }
    // Steps the last folder change scrolled (0 without animation).
    int LastAnimationSteps() const { return lastAnimationSteps_; }
    void BeginUpdate() { ++updateLock_; }
    void EndUpdate();
    // Folder captions shortened to the client width.
    void FitFolderCaptions();
    // The caption of a large-icon item fitted into width w on at most two lines.
    std::string FitLargeCaption(fw::TCanvas& canvas, const std::string& caption, int w) const;
    // The folder button or the item under a point (-1: none).
    int FolderAt(int x, int y) const;
    int ItemAt(int x, int y) const;
    // The insertion mark of a drag at x, y: its y position and target index; false when none.
    bool InsertionPoint(int x, int y, int& markY, int& targetIndex) const;

    // --- input (the points the window gives are moved into the client area) ---
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void WndProc(fw::TMessage& Message) override;
    // A drag from another control of the program, or of files from another program (Source is
    // then a fw::TDroppedFiles), moves over the bar or is dropped on it: the bar's own
    // OnDragOver (State 0 enter, 1 leave, 2 move) and OnDragDrop decide and receive it. Resting
    // over a scroll button, the drag scrolls the items on each tick of the hover trigger.
    void DragOver(fw::TObject* Source, int X, int Y, fw::TDragState State, bool& Accept) override;
    void DragDrop(fw::TObject* Source, int X, int Y) override;

    TLookOutDragDropEvent OnDragDrop;
    TLookOutDragOverEvent OnDragOver;
    TFolderClickEvent OnFolderClick;
    TItemClickEvent OnItemClick;
    TFolderChangeEvent OnFolderChange;
    TFolderChangedEvent OnFolderChanged;
    TMouseOverItemEvent OnMouseOverItem;

protected:
    void Paint() override;
    void CreateWnd() override;
    void Notification(fw::TComponent* c, fw::TOperation op) override;

private:
    friend class TUiLookOutFolder;
    void FoldersChanged();
    bool ButtonsShown() const;
    int UpperBottom() const;
    int LowerHeight() const;
    void PaintButton(fw::TCanvas& c, int index, const fw::TRect& r);
    void PaintItems(fw::TCanvas& c);
    void PlaceScrollButtons();
    void Scroll(int delta);
    // Scrolls by one item when y is over a visible scroll button.
    void AutoScroll(int y);
    void SetHot(int item, int button);
    void HoverTick();
    void EnsureHoverTrigger();
    void ResetDrag();
    void Animate(int from, int to);

    std::unique_ptr<TUiCollection> folders_;
    std::unique_ptr<fw::TFont> itemFont_;
    std::unique_ptr<fw::TBitmap> backgroundImage_;
    TUiSpeedButton* scrollUp_ = nullptr;
    TUiSpeedButton* scrollDown_ = nullptr;
    TUiImageList* images_ = nullptr;
    TUiAbstractStore* storage_ = nullptr;

    int activeFolder_ = -1;
    bool allowRearrange_ = true;
    fw::TColor backgroundColor_ = fw::clInactiveCaption;
    TUiBackgroundMethod backgroundMethod_ = TUiBackgroundMethod::bmNormal;
    fw::TBorderStyle borderStyle_ = fw::TBorderStyle::bsSingle;
    int buttonHeight_ = 20;
    TUiFolderDrawingStyle drawingStyle_ = TUiFolderDrawingStyle::dsDefault;
    bool playSounds_ = false;
    int scrollDelta_ = 2;
    std::string soundAlias_ = "MenuCommand";

    int topItem_ = 0;
    int hotItem_ = -1;
    int hotButton_ = -1;
    int pressedFolder_ = -1, pressedItem_ = -1;
    bool pressed_ = false;
    int dragItem_ = -1, dragFolder_ = -1;
    int markY_ = -1, markFolder_ = -1, markIndex_ = -1;
    bool externalDrag_ = false, acceptFolder_ = false, acceptItem_ = false;
    // Where a drag from another control is over the bar (y; -1 when none is).
    int externalDragY_ = -1;
    int32_t hoverTrigger_ = -1;
    int lastReportedItem_ = -1;
    fw::TRect itemArea_{};
    int updateLock_ = 0;
    bool pointerInside_ = false;
    int lastAnimationSteps_ = 0;
};

}  // namespace controls
