// The rich-text component's document commands: new document, loading and saving files, the
// open and save dialogs with their result protocol (the engine's load result), the question
// before closing changed text, the shared find and replace dialogs, printing and the page
// layout.
#include <algorithm>
#include <exception>

#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "framework/widgets/application.h"
#include "framework/widgets/common_dialogs.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/text_finder.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/print/print_engine.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace richtext_shared {
extern fw::TFindDialog* findDialog;
extern fw::TReplaceDialog* replaceDialog;
extern TRtCustomRichText* dialogEditor;
}  // namespace richtext_shared

using namespace richtext_shared;

namespace {
constexpr int kMsgFileFilter = 56501, kMsgSaveChanged = 56525, kMsgTextNotFound = 56529;

std::string Cut255(const std::string& s) { return s.size() > 255 ? s.substr(0, 255) : s; }

// True when the name part of a path has an extension.
bool HasExtension(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}
}  // namespace

void TRtCustomRichText::ScrollCursorIntoView() { Engine().ShowCursor(); }

void TRtCustomRichText::ClearEditFlag() {
    St().EditFlag = false;
    Modified = false;
}


// ---- documents ----

void TRtCustomRichText::NewDocument() {
    TRtEditorEngine& e = Engine();
    SetCursorOffset(0);
    St().CurrentObject = nullptr;
    Clear();
    e.UpdatePageArea(1);
    SetLastFileName(std::string());
    e.ShowCursor();
    e.RequestUpdate(255);
    if (Focused()) UpdateToolControls(false);
    Invalidate();
    DoChange();
}

void TRtCustomRichText::SelectAll() { SelectRange(0, 268435455); }

void TRtCustomRichText::SaveSelectionToStream(fw::TStream& stream) {
    int32_t start = 0, length = 0;
    if (Engine().GetSelectionRange(start, length) && length > 0) Engine().SaveSelectionToStream(stream);
}

void TRtCustomRichText::SaveToFile(const std::string& fileName) {
    Engine().SaveToFile(fileName);
    if (LoadResult() == rtlrDone) SetLastFileName(fileName);
}

void TRtCustomRichText::LoadFromFile(const std::string& fileName) {
    TRtEditorEngine& e = Engine();
    St().CurrentObject = nullptr;
    // Read with the layout held and laid out once; the cursor is placed on the laid-out lines.
    e.ReadWithoutLayout([&] { e.LoadFromFile(fileName); });
    if (LoadResult() == rtlrDone) SetLastFileName(fileName);
    Reformat();
    e.CursorMoved();
    e.ShowCursor();
    UpdateToolControls(false);
    DoChange();
}

void TRtCustomRichText::LoadFromStream(fw::TStream& stream) {
    St().CurrentObject = nullptr;
    TRtCustomRtfEdit::LoadFromStream(stream);
    UpdateToolControls(false);
    DoChange();
}

void TRtCustomRichText::ProcessPendingMessages() {
    St().ProcessingMessages = true;
    try {
        fw::EnsureApplication()->ProcessMessages();
    } catch (...) {
        St().ProcessingMessages = false;
        throw;
    }
    St().ProcessingMessages = false;
}

// ---- the file dialogs ----

void TRtCustomRichText::SaveAsDialog(std::string& fileName) {
    fileName.clear();
    SelectTextLayer(0);
    fw::TSaveDialog dialog(nullptr);
    dialog.Filter = RtMessage(kMsgFileFilter);
    dialog.FilterIndex = 1;
    dialog.InitialDir = InitialDir;
    SetLoadResult(rtlrDone);
    try {
        if (dialog.Execute()) {
            std::string name = dialog.FileName;
            if (!HasExtension(name)) name += dialog.FilterIndex == 2 ? ".HTM" : dialog.FilterIndex == 3 ? ".TXT" : ".RTF";
            SaveToFile(name);
            if (LoadResult() == rtlrDone) fileName = name;
            SetLastFileName(name);
        } else {
            SetLoadResult(rtlrCancelled);
        }
        if (LoadResult() == rtlrDone) ClearEditFlag();
    } catch (...) {
        SetLoadResult(rtlrFailed);
    }
}

void TRtCustomRichText::Save() {
    SelectTextLayer(0);
    if (!LastFileName().empty()) {
        SaveToFile(std::string(LastFileName()));
        if (LoadResult() == rtlrDone) ClearEditFlag();
    } else {
        std::string name;
        SaveAsDialog(name);
        SetLastFileName(name);
    }
}

// Save, with a file the system refuses to write reported as the load result 5 rather than
// raised: the commands that save before they close or replace the text keep it then.
void TRtCustomRichText::SaveReportingFailure() {
    try {
        Save();
    } catch (...) {
        SetLoadResult(rtlrFailed);
    }
}

bool TRtCustomRichText::CanClose() {
    SetLoadResult(rtlrDone);
    if (St().EditFlag) {
        SelectTextLayer(0);
        int answer = fw::MessageBox(Cut255(RtMessage(kMsgSaveChanged)), Cut255(fw::ApplicationTitle()),
                                    fw::MB_YESNOCANCEL | fw::MB_TASKMODAL);
        if (answer == fw::IDYES)
            SaveReportingFailure();
        else if (answer == fw::IDCANCEL)
            SetLoadResult(rtlrCancelled);
    }
    return LoadResult() == rtlrDone;
}

// Loads a file in place of the text. When reading fails the text, its file name and its
// changed state are put back as they were, so a bad file never costs the teacher the open text.
bool TRtCustomRichText::LoadFileKeepingOld(const std::string& fileName) {
    TRtEditorEngine& e = Engine();
    fw::TMemoryStream old;
    std::string savedFormat = e.TextSaveFormat;
    e.TextSaveFormat = "RTF";
    e.SaveToStream(old);
    e.TextSaveFormat = savedFormat;
    const std::string oldName = LastFileName();
    const bool oldEdited = St().EditFlag, oldModified = Modified;

    std::string why;
    bool ok = false;
    try {
        NewDocument();
        e.KeepCursorAfterLoad = true;
        LoadFromFile(fileName);
        ok = LoadResult() == rtlrDone;
    } catch (const std::exception& ex) {
        why = ex.what();
    } catch (...) {
    }
    e.KeepCursorAfterLoad = false;
    if (ok) return true;

    e.Clear();
    old.SetPosition(0);
    std::string savedLoad = e.TextLoadFormat;
    e.TextLoadFormat = "RTF";
    e.ReadWithoutLayout([&] { e.LoadFromStream(old); });
    e.TextLoadFormat = savedLoad;
    SetLastFileName(oldName);
    St().EditFlag = oldEdited;
    Modified = oldModified;
    Reformat();
    UpdateToolControls(false);
    SetLoadResult(rtlrFailed);
    ShowMessageBox(Cut255("The file " + fileName + " could not be read" + (why.empty() ? "." : ": " + why)));
    SetLoadResult(rtlrFailed);
    return false;
}

void TRtCustomRichText::OpenDialog() {
    if (GetReadOnly() || openDialogActive_) return;
    SetLoadResult(rtlrNotAllowed);
    // Asking for permission marks the text as edited; what the teacher changed before counts.
    const bool edited = St().EditFlag, modified = Modified;
    if (!CanEdit()) return;
    St().EditFlag = edited;
    Modified = modified;
    SelectTextLayer(0);
    // Unsaved changes are offered for saving before another file replaces them.
    if (!CanClose()) return;
    SetLoadResult(rtlrNotAllowed);

    fw::TOpenDialog dialog(nullptr);
    dialog.InitialDir = InitialDir;
    dialog.Filter = RtMessage(kMsgFileFilter);
    dialog.Options = fw::ofHideReadOnly | fw::ofNoChangeDir | fw::ofNoReadOnlyReturn;
    openDialogActive_ = true;
    const bool wasEnabled = Enabled();
    TRtEditorEngine& e = Engine();
    const bool lock = e.RepaintLock;
    if (dialog.Execute()) {
        ProcessPendingMessages();
        e.RepaintLock = true;
        try {
            if (LoadFileKeepingOld(dialog.FileName)) {
                SetCursorOffset(0);
                ClearEditFlag();
                SetLastFileName(dialog.FileName);
                SetLoadResult(rtlrDone);
            }
        } catch (...) {
            SetLoadResult(rtlrFailed);
        }
    } else {
        SetLoadResult(rtlrCancelled);
    }
    e.RepaintLock = lock;
    Reformat();
    openDialogActive_ = false;
    if (Enabled() != wasEnabled) SetEnabled(wasEnabled);
}

// ---- find and replace ----

TRtTextFinder& TRtCustomRichText::PrepareFinder() {
    TRtTextFinder& f = TextFinder();
    f.Document = &Engine();
    f.DocHeader = Engine().Header.get();
    f.FirstParagraph = Engine().Paragraphs;
    f.KeepPosition = false;
    return f;
}

void TRtCustomRichText::ShowFindDialog() {
    if (replaceDialog) replaceDialog->CloseDialog();
    if (!findDialog) findDialog = new fw::TFindDialog(fw::EnsureApplication());
    findDialog->OnFind = [this](fw::TObject* d) { FindDialogFind(d); };
    findDialog->OnClose = [this](fw::TObject* d) { FindDialogClose(d); };
    dialogEditor = this;
    findDialog->SetOptions(fw::TFindOptions{fw::TFindOption::frDown});
    findDialog->Execute();
}

void TRtCustomRichText::ShowReplaceDialog() {
    if (findDialog) findDialog->CloseDialog();
    if (!replaceDialog) replaceDialog = new fw::TReplaceDialog(fw::EnsureApplication());
    replaceDialog->OnFind = [this](fw::TObject* d) { FindDialogFind(d); };
    replaceDialog->OnClose = [this](fw::TObject* d) { FindDialogClose(d); };
    replaceDialog->OnReplace = [this](fw::TObject* d) { ReplaceDialogReplace(d); };
    dialogEditor = this;
    replaceDialog->SetOptions(fw::TFindOptions{});
    replaceDialog->Execute();
}

// The dialog took the focus: the editor lets pending messages run and takes the focus back at
// the next click.
void TRtCustomRichText::FindDialogClose(fw::TObject*) { ProcessMessagesAfterFocusLoss(); }

void TRtCustomRichText::FindDialogFind(fw::TObject* dialog) {
    auto* d = dynamic_cast<fw::TFindDialog*>(dialog);
    if (!d) return;
    const fw::TFindOptions o = d->Options();
    const bool down = o.Contains(fw::TFindOption::frDown);
    TRtTextFinder& f = PrepareFinder();
    f.WildcardChar = '*';
    f.WordsOnly = o.Contains(fw::TFindOption::frWholeWord);
    f.AttrMask = 0;
    f.MoveTo(GetCursorOffset());
    f.CaseSensitive = o.Contains(fw::TFindOption::frMatchCase);
    bool found = down ? f.FindNext(d->FindText()) : f.FindPrevious(d->FindText());
    if (found) {
        int32_t pos = f.FoundPosition(), len = f.FoundLength();
        SelectRange(pos, len);
        // Searching up leaves the cursor at the match's start, so the next search goes on before it.
        Engine().MoveCursorToOffset(down ? pos + len : pos);
        ScrollCursorIntoView();
    } else {
        ShowMessageBox(RtMessage(kMsgTextNotFound));
    }
    ProcessMessagesAfterFocusLoss();
}

void TRtCustomRichText::ReplaceDialogReplace(fw::TObject* dialog) {
    auto* d = dynamic_cast<fw::TReplaceDialog*>(dialog);
    if (!d || !CanEdit()) return;
    const fw::TFindOptions o = d->Options();
    TRtEditorEngine& e = Engine();
    TRtTextFinder& f = PrepareFinder();
    f.WordsOnly = o.Contains(fw::TFindOption::frWholeWord);
    int32_t start = 0, length = 0;
    if (f.FoundLength() == 0) {
        PrepareFinder();
        if (f.FindNext(d->FindText())) SelectRange(f.FoundPosition(), f.FoundLength());
    }
    int32_t selStart = 0, selLength = 0;
    if (e.GetSelectionRange(selStart, selLength) && selLength > 0) {
        start = GetSelStart();
        const std::string text = Cut255(d->ReplaceText());
        SetSelText(text);
        length = static_cast<int32_t>(text.size());
        SelectRange(start, length);
        f.MoveTo(start + length);
    }
    if (o.Contains(fw::TFindOption::frReplaceAll)) {
        f.WildcardChar = '*';
        f.AttrMask = 0;
        start = GetCursorOffset();
        f.MoveTo(start);
        f.CaseSensitive = o.Contains(fw::TFindOption::frMatchCase);
        try {
            f.ReplaceAll(d->FindText(), d->ReplaceText());
            start = f.FoundPosition();
            length = f.FoundLength();
        } catch (...) {
            e.NoReformat = false;
            SelectRange(0, 0);
            Reformat();
            throw;
        }
        e.NoReformat = false;
        SelectRange(0, 0);
        Reformat();
        DoChange();
    }
    SetCursorOffset(o.Contains(fw::TFindOption::frDown) ? start + length : start);
    PrepareFinder();
    f.MoveTo(start);
}

void TRtCustomRichText::ShowMessageBox(const std::string& text) {
    fw::MessageBox(Cut255(text), Cut255(fw::ApplicationTitle()), fw::MB_OK | fw::MB_TASKMODAL);
}

// ---- printing and the page ----

void TRtCustomRichText::Print() {
    fw::TPrintDialog dialog(nullptr);
    const int pages = std::max(1, Engine().PageCount());
    dialog.AllowPageNums = true;
    dialog.PrintRange = fw::TPrintRange::prAllPages;
    dialog.MinPage = 1;
    dialog.MaxPage = dialog.ToPage = pages;
    dialog.FromPage = 1;
    dialog.Copies = 1;
    dialog.Collate = true;
    if (!dialog.Execute()) return;
    // The text is measured against the printer: a newly chosen one lays it out again.
    if (WYSIWYG()) PrinterChanged();
    TRtPrinterEngine& p = PrintParameter();
    p.PageRange = TRtPageRange::rtrAllPages;
    int from = dialog.FromPage, to = dialog.ToPage;
    if (dialog.PrintRange == fw::TPrintRange::prAllPages) from = 1, to = pages;
    if (dialog.Collate) {
        // The copies go out one after the other in one job, so a printer that writes a file
        // keeps them all. The job opened here holds the pages of every copy.
        p.NumberOfCopies = 1;
        const int copies = std::max(1, dialog.Copies);
        if (copies == 1) {
            PrintPages(from, to);
            return;
        }
        if (p.PrintTitle.empty()) p.PrintTitle = Name();
        RtPrinterWrapper().SetTitle(p.PrintTitle);
        p.BeginPrint(from);
        try {
            for (int i = 0; i < copies; ++i) PrintPages(from, to);
        } catch (...) {
            try {
                p.EndPrint();
            } catch (...) {
                // The first failure is the one the teacher is told of.
            }
            throw;
        }
        p.EndPrint();
    } else {
        p.NumberOfCopies = std::max(1, dialog.Copies);
        PrintPages(from, to);
    }
}

bool TRtCustomRichText::PrinterSetup() {
    fw::TPrinterSetupDialog dialog(nullptr);
    const bool confirmed = dialog.Execute();
    if (confirmed && WYSIWYG()) PrinterChanged();
    return confirmed;
}

void TRtCustomRichText::SetPageLayout(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t width,
                                      int32_t height) {
    if (!CanEdit()) return;
    TRtEditorEngine& e = Engine();
    const bool lock = e.RepaintLock;
    e.RepaintLock = true;
    e.SetPageLayout(left, right, top, bottom, width, height);
    if (!e.WordWrap) e.ReformatAll();
    if (RtRuler()) RtRuler()->Invalidate();
    if (RtVertRuler()) RtVertRuler()->Invalidate();
    e.RepaintLock = lock;
    Reformat();
    DoChange();
}

}  // namespace richtext
