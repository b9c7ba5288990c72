#pragma once
// TRtCustomRichText: the complete rich-text editor that the program's windows hold. It is the
// editor window control plus what ties it to its surroundings: a text finder, the attribute
// controller and the tool state behind a toolbar, two rulers, an action list and two outside
// scroll bars, all kept in step with the cursor; and the teacher's commands: new document,
// open, save, save as, find, replace, print, printer setup, page layout and tables.
// TRtRichText adds nothing and is the class forms and code create.
//
// Split by concern: rich_text.cpp (life cycle, links, keeping the tools in step, deferred
// updates, scroll bars, rulers), rich_text_files.cpp (documents, file dialogs, find and
// replace, printing), rich_text_tables.cpp (tables, paragraph commands, the toolbar's commands).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/stdctrls.h"
#include "richtext/editor/toolbar/attr_controller.h"
#include "richtext/editor/toolbar/tool_state.h"
#include "richtext/editor/window/rt_edit.h"

namespace fw {
class TFindDialog;
}

namespace richtext {

class TRtToolCommands;
class TRtCustomRichText;

// Sender and the attribute controller that was refreshed.
using TRtNotifyAttrEvent = std::function<void(fw::TObject*, TRtSetModeControl*)>;

// Results of the file and dialog commands (the engine's load result byte).
enum : int { rtlrDone = 0, rtlrCancelled = 1, rtlrNotAllowed = 4, rtlrFailed = 5 };

class TRtCustomRichText : public TRtCustomRtfEdit {
public:
    explicit TRtCustomRichText(fw::TComponent* owner = nullptr);
    ~TRtCustomRichText() override;
    std::string ClassName() const override { return "TRtCustomRichText"; }

    // ---- new operations ----
    // Page layout in twips; -1000 leaves a value as it is.
    virtual void SetPageLayout(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t width,
                               int32_t height);
    virtual void SaveSelectionToStream(fw::TStream& stream);
    virtual void SaveToFile(const std::string& fileName);
    virtual void LoadFromFile(const std::string& fileName);

    // ---- overrides ----
    void IconSelection(fw::TComponent* sender, int& kind, const std::string& name, int group, int number,
                       int id) override;
    void ListSelection(fw::TComponent* sender, int& kind, const std::string& text, int number) override;
    void UpdateClientSize() override;
    // A toolbar that gets its window asks for the complete state.
    void UpdateToolControls() override { UpdateToolControls(true); }
    void UpdateToolControls(bool force);
    void SetWordWrap(bool value) override;
    void SetZooming(int32_t value) override;
    void SetResizing(int32_t value) override;
    void DetachToolControls() override;
    void DoEditState(fw::TObject* sender, bool selectionMarked, bool clipboardNotEmpty) override;
    void UpdateHorzScrollBar() override;
    bool UpdateVertScrollBar() override;
    void ProcessDeferredUpdates(int32_t flags) override;
    void ApplyTabs(fw::TObject* sender, bool remove, uint64_t tabs) override;
    void FocusForTool() override;
    void Print() override;
    bool PrinterSetup() override;
    void LoadFromStream(fw::TStream& stream) override;
    void WndProc(fw::TMessage& message) override;

    // ---- links ----
    TRtCustomToolCtrl* RtToolBar() const { return toolBar_; }
    void SetRtToolBar(TRtCustomToolCtrl* bar);
    TRtBasicRulerType* RtRuler() const { return ruler_; }
    void SetRtRuler(TRtBasicRulerType* ruler);
    TRtBasicRulerType* RtVertRuler() const { return vertRuler_; }
    void SetRtVertRuler(TRtBasicRulerType* ruler);
    // The list whose owned actions (TDovraneBasicCustomAction) follow this editor.
    fw::TComponent* ActionList() const { return actionList_; }
    void SetActionList(fw::TComponent* list);
    fw::TScrollBar* ExternVerScrollBar() const { return vertBar_; }
    void SetExternVerScrollBar(fw::TScrollBar* bar);
    fw::TScrollBar* ExternHorScrollBar() const { return horzBar_; }
    void SetExternHorScrollBar(fw::TScrollBar* bar);
    void ExternHorScrollBarScroll(fw::TObject* sender, fw::TScrollCode code, int& position);
    void ExternVerScrollBarScroll(fw::TObject* sender, fw::TScrollCode code, int& position);
    // The selection's background and text colours, kept by the text engine.
    fw::TColor HighLightColor() const;
    void SetHighLightColor(fw::TColor c);
    fw::TColor HighLightTextColor() const;
    void SetHighLightTextColor(fw::TColor c);
    std::string InitialDir;
    // The text's file name, kept by the text engine (its status items 20 and 21 show it).
    const std::string& LastFileName() const { return Engine().FileName; }
    void SetLastFileName(const std::string& fileName);

    TRtSetModeControl& ModeControl() { return *modeControl_; }
    TRtToolState& ToolState() { return tools_; }
    TRtToolCommands& ToolCommands() { return *commands_; }
    void EnableIcon(int group, int number, bool enabled) { tools_.EnableIcon(group, number, enabled); }
    void SetIconDown(int group, int number, bool down) { tools_.SetIconDown(group, number, down); }
    bool HiddenToggle() const { return hiddenToggle_; }

    // ---- events ----
    fw::TNotifyEvent StartSpellCheck;
    TRtNotifyAttrEvent OnParagraphAttrChange, OnCharacterAttrChange;
    fw::TNotifyEvent OnChangeLastFilename;

    // ---- documents and files (rich_text_files.cpp) ----
    void NewDocument();
    void SelectAll();
    // Saves through the save dialog; fileName gets the name saved under (empty when not).
    void SaveAsDialog(std::string& fileName);
    void Save();
    void OpenDialog();
    // True when the text may be closed: unchanged, saved, or the teacher chose not to save.
    bool CanClose();
    void ProcessPendingMessages();

    // ---- find and replace ----
    TRtTextFinder& PrepareFinder();
    void ShowFindDialog();
    void ShowReplaceDialog();
    void FindDialogFind(fw::TObject* dialog);
    void ReplaceDialogReplace(fw::TObject* dialog);
    void FindDialogClose(fw::TObject* dialog);
    void ShowMessageBox(const std::string& text);
    // The find and replace dialogs all editors share (created on first use).
    static fw::TFindDialog* SharedFindDialog();
    static fw::TFindDialog* SharedReplaceDialog();

    // ---- paragraphs and tables (rich_text_tables.cpp) ----
    void SetParAlignment(int alignment);
    void SetParColor(int shading, int color);
    void SetNumbering(int code, int level);
    void InsertTable(int32_t columns, int32_t rows, const std::vector<std::string>& texts, bool borders);
    void InsertTable(int32_t columns, int32_t rows, bool borders) { InsertTable(columns, rows, {std::string()}, borders); }
    bool InsertTableRow();
    bool DeleteTableRow();
    void SplitCells();
    void CombineCells();
    // Shows the table picker under anchor and inserts the chosen table; true when inserted.
    bool ShowTablePicker(fw::TControl* anchor);

    // The editor that last brought its tools up to date (nil when none or destroyed).
    static TRtCustomRichText* CurrentEditor();

    // Scrolls the cursor into view.
    void ScrollCursorIntoView();

protected:
    void Notification(fw::TComponent* component, fw::TOperation operation) override;

private:
    void UpdateRulerOffset();
    void UpdateVertRulerRange();
    void BindCommands();
    void BindRuler(TRtBasicRulerType* ruler);
    void TakeFocusIfPossible();
    void ClearEditFlag();
    bool LoadFileKeepingOld(const std::string& fileName);
    void SaveReportingFailure();

    std::unique_ptr<TRtSetModeControl> modeControl_;
    std::unique_ptr<TRtToolCommands> commands_;
    TRtToolState tools_;
    bool hiddenToggle_ = false;
    TRtCustomToolCtrl* toolBar_ = nullptr;
    TRtBasicRulerType* ruler_ = nullptr;
    TRtBasicRulerType* vertRuler_ = nullptr;
    fw::TComponent* actionList_ = nullptr;
    fw::TScrollBar* vertBar_ = nullptr;
    fw::TScrollBar* horzBar_ = nullptr;
    bool openDialogActive_ = false;
    bool processingMessages_ = false;
};

// The class the program's forms hold and the program creates.
class TRtRichText : public TRtCustomRichText {
public:
    explicit TRtRichText(fw::TComponent* owner = nullptr) : TRtCustomRichText(owner) {}
    std::string ClassName() const override { return "TRtRichText"; }
};

}  // namespace richtext
