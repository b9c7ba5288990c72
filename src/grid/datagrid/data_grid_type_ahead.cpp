// Searching a combo cell's list while the user types: the comparison by the list's
// CompareType, finding the best row (bisection over a sorted value column, else a scan),
// letters typed into a pick-only cell building a search text for 2 seconds, and completing
// the text typed into an editable combo cell from the list.
#include <algorithm>

#include "framework/core/clock.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"

using namespace fw;

namespace grid {

namespace {

constexpr uint32_t kTypeAheadPause = 2000;

unsigned char Fold(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

}  // namespace

TgdComboGrid* TgdBaseGrid::CurrentComboList() {
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (col < 1 || row < 1 || IsDropDownListGrid()) return nullptr;
    if (TgdCombo* combo = LineComboOf(col, row)) return combo->ListGrid();
    return Combo()->ListGrid();
}

int32_t TgdBaseGrid::CompareComboText(const std::string& a, const std::string& b, int32_t len) {
    TgdComboGrid* list = CurrentComboList();
    TgdComboCompareType type = list ? list->CompareType() : TgdComboCompareType::ctCaseInsensitive;
    if (type == TgdComboCompareType::ctOwn) {
        int32_t result = 0;
        DoComboCompareValue(a, b, result);
        DoComboLCompareValue(a, b, len, result);
        return result;
    }
    if (len <= 0) return a.empty() && b.empty() ? 0 : !a.empty() ? 1 : -1;
    bool fold = type == TgdComboCompareType::ctCaseInsensitive;
    size_t n = std::min({static_cast<size_t>(len), a.size(), b.size()});
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (fold) x = Fold(x), y = Fold(y);
        if (x != y) return x < y ? -1 : 1;
    }
    if (n < static_cast<size_t>(len) && a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

bool TgdBaseGrid::SameLengthMatch(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareComboText(a, b, static_cast<int32_t>(a.size())) == 0;
}

std::string TgdBaseGrid::ComboRowText(int32_t listRow) {
    TgdComboGrid* list = CurrentComboList();
    if (!list || listRow < 1 || listRow > list->Rows()) return {};
    int32_t valueCol = std::clamp(list->ValueCol(), 1, std::max(1, list->Cols()));
    TgdVariant v = list->LoadCellValue(valueCol, listRow, TgdControlType::ctText);
    return v.IsPicture() ? std::string() : VarToStr(v.Value());
}

int32_t TgdBaseGrid::FindComboRow(const std::string& text, bool prefix, bool& found) {
    found = false;
    TgdComboGrid* list = CurrentComboList();
    if (!list) return 0;
    int32_t rows = list->Rows();
    int32_t result = text.empty() ? std::min(1, rows) : list->CurrentDataRow();
    const int32_t tlen = static_cast<int32_t>(text.size());
    if (list->ValueColSorted() && !text.empty()) {
        int32_t lo = 1, hi = rows, need = prefix ? tlen : 1;
        while (lo <= hi) {
            int32_t m = (lo + hi) / 2;
            std::string mt = ComboRowText(m);
            int32_t l = std::min(static_cast<int32_t>(mt.size()), tlen);
            int32_t c = CompareComboText(mt, text, l);
            if (c > 0) {
                hi = m - 1;
            } else if (c < 0 || l < need) {
                lo = m + 1;
            } else {
                result = m;
                found = true;
                need = l;
                if (tlen < static_cast<int32_t>(mt.size()))
                    hi = m - 1;
                else if (tlen > static_cast<int32_t>(mt.size()))
                    lo = m + 1;
                else
                    break;
            }
        }
        if (!found) result = std::max(1, std::min(lo - 1, rows));
        return result;
    }
    int32_t best = 0;
    for (int32_t r = 1; r <= rows; ++r) {
        std::string rt = ComboRowText(r);
        int32_t l = std::min(tlen, static_cast<int32_t>(rt.size()));
        if (l > best && CompareComboText(rt, text, l) == 0) {
            best = l;
            result = r;
            found = true;
            if (l == tlen) break;
        }
    }
    return result;
}

int32_t TgdBaseGrid::FindNextByFirstLetter(char letter, bool& found) {
    found = false;
    TgdComboGrid* list = CurrentComboList();
    if (!list) return 0;
    const std::string key(1, letter);
    int32_t a = list->CurrentDataRow(), rows = list->Rows();
    auto firstMatches = [&](int32_t r) {
        std::string t = ComboRowText(r);
        return !t.empty() && CompareComboText(t, key, 1) == 0;
    };
    if (list->ValueColSorted()) {
        if (a >= rows) return FindComboRow(key, false, found);
        if (firstMatches(a + 1)) {
            found = true;
            return a + 1;
        }
        return FindComboRow(key, false, found);
    }
    for (int32_t r = a + 1; r <= rows; ++r)
        if (firstMatches(r)) return found = true, r;
    for (int32_t r = 1; r < a; ++r)
        if (firstMatches(r)) return found = true, r;
    return a;
}

void TgdBaseGrid::PositionDropDown(int32_t listRow) {
    TgdComboGrid* list = CurrentComboList();
    if (!list || listRow < 1 || listRow > list->Rows() || listRow == list->CurrentDataRow()) return;
    list->SetLayoutLock(true);
    try {
        list->SetCurrentDataRow(listRow);
        int32_t top = -1;
        switch (list->AutoSearch()) {
            case TgdComboAutoSearchType::asTop: top = listRow; break;
            case TgdComboAutoSearchType::asBottom: top = listRow - list->DropDownRows() + 1; break;
            case TgdComboAutoSearchType::asCenter: top = listRow - (list->DropDownRows() - 1) / 2; break;
            default: break;
        }
        if (top >= 0) list->SetTopRow(list->DataToDisplayRow(std::clamp(top, 1, list->Rows())));
    } catch (...) {
        list->SetLayoutLock(false);
        throw;
    }
    list->SetLayoutLock(false);
}

void TgdBaseGrid::SyncListToCell() {
    TgdComboGrid* list = CurrentComboList();
    if (!list || list->AutoSearch() == TgdComboAutoSearchType::asNone) return;
    bool found = false;
    TgdVariant v = CurrentCell().Value();
    PositionDropDown(FindComboRow(v.IsPicture() ? std::string() : VarToStr(v.Value()), false, found));
}

TgdVariant TgdBaseGrid::ComboValueOfRow(int32_t listRow) {
    TgdComboGrid* list = CurrentComboList();
    TgdVariant value;
    DoComboGetValue(list, CurrentDataCol(), CurrentDataRow(), list->CurrentDataRow(), value);
    if (value.IsEmpty()) {
        std::string text = ComboRowText(listRow);
        if (!text.empty()) value = TgdVariant(text);
    }
    if (value.IsNull()) value = TgdVariant();
    return value;
}

TgdVariant TgdBaseGrid::ComboKeySearch(char key) {
    TgdComboGrid* list = CurrentComboList();
    if (!list || list->AutoSearch() == TgdComboAutoSearchType::asNone) return {};
    bool found = false;
    int32_t row = 0;
    const std::string k(1, key);
    if (list->ValueColSorted()) {
        ClearTypeAheadIfStale();
        if (!typeAheadText_.empty()) {
            std::string wanted = typeAheadText_ + k;
            row = FindComboRow(wanted, true, found);
            if (found) {
                std::string t = ComboRowText(row);
                found = t.size() >= wanted.size() &&
                        CompareComboText(t, wanted, static_cast<int32_t>(wanted.size())) == 0;
            }
            if (found) {
                typeAheadText_ = wanted;
            } else if (typeAheadText_.size() == 1 && CompareComboText(typeAheadText_, k, 1) == 0) {
                // The same letter again cycles through the rows that start with it.
                row = FindNextByFirstLetter(key, found);
                if (found) typeAheadText_ = k;
            }
        } else {
            row = FindComboRow(k, true, found);
            if (found) typeAheadText_ = k;
        }
        typeAheadTick_ = GetTickCount();
        if (typeAheadTick_ == 0) typeAheadTick_ = 1;
    } else {
        TgdVariant cur = CurrentCell().Value();
        std::string s = cur.IsPicture() ? std::string() : VarToStr(cur.Value());
        if (!s.empty() && CompareComboText(s, k, 1) == 0) {
            if (SameLengthMatch(s, ComboRowText(list->CurrentDataRow()))) {
                row = FindNextByFirstLetter(key, found);
            } else {
                int32_t of = FindComboRow(s, false, found);
                std::string t = ComboRowText(of);
                if (!t.empty() && CompareComboText(t, k, 1) == 0)
                    row = FindNextByFirstLetter(key, found);
                else
                    row = FindComboRow(k, false, found);
            }
        } else {
            row = FindComboRow(k, false, found);
        }
    }
    if (!found || row <= 0) return {};
    PositionDropDown(row);
    TgdVariant value;
    DoComboGetValue(list, CurrentDataCol(), CurrentDataRow(), list->CurrentDataRow(), value);
    if (value.IsEmpty()) {
        std::string text = ComboRowText(row);
        if (!list->ValueColSorted() && (text.empty() || CompareComboText(text, k, 1) != 0)) return {};
        if (!text.empty()) value = TgdVariant(text);
    }
    if (value.IsNull()) value = TgdVariant();
    return value;
}

bool TgdBaseGrid::ComboAutoFill(bool atEnd) {
    TgdComboGrid* list = CurrentComboList();
    if (!list || !list->AutoFill() || list->AutoSearch() == TgdComboAutoSearchType::asNone) return false;
    if (atEnd && list->AutoFillConvertCase() != TgdConvertCase::afcOnExit) return false;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (EffectiveControlType(LevelsOf(col, row)) != TgdControlType::ctText) return false;
    TgdVariant cur = CurrentCell().Value();
    std::string s = cur.IsPicture() ? std::string() : VarToStr(cur.Value());
    if (s.empty()) return false;
    bool found = false;
    int32_t r = FindComboRow(s, true, found);
    if (!found) return false;
    PositionDropDown(r);
    TgdVariant value = ComboValueOfRow(r);
    if (value.IsEmpty() || value.IsPicture()) return false;
    std::string v = VarToStr(value.Value());
    if (v.size() < s.size() || !SameLengthMatch(v.substr(0, s.size()), s)) return false;
    bool sameLength = v.size() == s.size();
    if (sameLength) {
        if (v == s) return false;
        if (!atEnd && list->AutoFillConvertCase() != TgdConvertCase::afcOnEdit) return false;
    } else if (atEnd) {
        return false;
    }
    TgdCustomGridControl& editor = CurrentEditControl();
    int32_t caret = editor.SelStart();
    std::string text = list->AutoFillConvertCase() == TgdConvertCase::afcOnEdit || atEnd ? v : s + v.substr(s.size());
    autoFilling_ = true;
    try {
        if (editorShown_ && editor.IsTextControl()) editor.SetEditValue(TgdVariant(text), true);
        // The editor reports its edit; without one (or when it did not) the cell takes it here.
        if (!editValueHeld_ || editValue_.IsPicture() || VarToStr(editValue_.Value()) != text)
            CurrentValueChanged(TgdVariant(text), true);
    } catch (...) {
        autoFilling_ = false;
        throw;
    }
    autoFilling_ = false;
    if (editorShown_ && editor.IsTextControl()) {
        editor.SetSelStart(caret);
        editor.SetSelLength(sameLength ? 0 : static_cast<int32_t>(text.size()) - caret);
        CurrentCell().SetSelection(editor.SelStart(), editor.SelLength());
    }
    return true;
}

void TgdBaseGrid::FinishAutoFill() {
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (col < 1 || row < 1 || col > Cols() || row > RowCount() - 1) return;
    TgdCellLevels levels = LevelsOf(col, row);
    TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
    if (EffectiveControlType(levels) == TgdControlType::ctText &&
        EffectiveButtonType(levels, GridLevel(), &style) == TgdButtonType::btCombo &&
        style == TgdDropDownStyle::ddDropDown)
        ComboAutoFill(true);
}

bool TgdBaseGrid::ClearTypeAhead() {
    bool had = !typeAheadText_.empty();
    typeAheadText_.clear();
    typeAheadTick_ = 0;
    return had;
}

void TgdBaseGrid::ClearTypeAheadIfStale() {
    if (typeAheadTick_ != 0 && GetTickCount() - typeAheadTick_ >= kTypeAheadPause) ClearTypeAhead();
}

bool TgdBaseGrid::PickOnlyComboCell() const {
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (col < 1 || row < 1 || col > Cols() || row > Rows() || IsDropDownListGrid()) return false;
    TgdCellLevels levels = LevelsOf(col, row);
    TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
    return EffectiveButtonType(levels, GridLevel(), &style) == TgdButtonType::btCombo &&
           style == TgdDropDownStyle::ddDropDownList && IsCellEditable(col, row);
}

bool TgdBaseGrid::ComboTypeAheadKey(char& key) {
    if (key == 0 || key == '\x1b' || key == '\r' || key == '\t' || key == '\b') return false;
    if (!PickOnlyComboCell()) return false;
    TgdVariant value = ComboKeySearch(key);
    key = 0;
    if (value.IsEmpty()) return true;
    CurrentCell().SetValue(value, true, true, true);
    RefreshEditor(true);
    return true;
}

void TgdBaseGrid::ComboTextEdited() {
    if (autoFilling_) return;
    int32_t col = CurrentDataCol(), row = CurrentDataRow();
    if (col < 1 || row < 1 || col > Cols() || row > RowCount() - 1) return;
    TgdDropDownStyle style = TgdDropDownStyle::ddDropDown;
    if (EffectiveButtonType(LevelsOf(col, row), GridLevel(), &style) != TgdButtonType::btCombo) return;
    if (style == TgdDropDownStyle::ddDropDown) {
        if (!ComboAutoFill(false)) SyncListToCell();
    } else if (ComboDroppedDown()) {
        SyncListToCell();
    }
}

}  // namespace grid
