// The grid stream component, the carrier of a grid's saves and loads, and the grid's save and
// load operations over streams, files and the registry stand-in. The component's defined
// properties hold the chosen parts: "Properties" (the property-kind mask as 4 bytes),
// "AllProperties", "ResetProps", "Grid" (the grid's own settings as a component), "Cols",
// "Rows", "DefaultColWidth", "DefaultRowHeight", the three property collections and "Data".
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/registry.h"
#include "grid/base/common_routines.h"
#include "grid/datagrid/grid_streaming.h"

namespace grid {

using namespace fw;

namespace {

// Counts a mark up for the duration of a scope.
class TMark {
public:
    TMark(std::function<void(bool)> set) : set_(std::move(set)) { set_(true); }
    ~TMark() { set_(false); }
    TMark(const TMark&) = delete;
    TMark& operator=(const TMark&) = delete;

private:
    std::function<void(bool)> set_;
};

bool Has(TgdPropKinds kinds, TgdPropKind k) { return kinds.Contains(k); }

// A full reset before a load also clears what no property kind names: the heading texts and
// the check-box settings.
void ResetColTexts(TgdCol& col) {
    col.SetHeading({});
    col.SetFieldName({});
    col.SetCheckBoxValues({});
    col.SetAllowGrayed(false);
}

// The grid's own published settings back at their stream defaults (counts and the data store
// stay: they come with their own parts).
void ResetGridSettings(TgdBaseGrid& g) {
    for (const TPropInfo* p : GetPropList(g)) {
        if (!p->Default || !p->SetOrd) continue;
        if (SameText(p->Name, "Cols") || SameText(p->Name, "Rows") || SameText(p->Name, "StoreData") ||
            SameText(p->Name, "Tag"))
            continue;
        p->SetOrd(g, *p->Default);
    }
}

std::string MaskBytes(TgdPropertyKinds mask) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((mask >> (8 * i)) & 0xFF);
    return s;
}

TgdPropertyKinds MaskFromBytes(const std::string& s) {
    TgdPropertyKinds mask = 0;
    for (size_t i = 0; i < 4 && i < s.size(); ++i) mask |= static_cast<uint32_t>(static_cast<uint8_t>(s[i])) << (8 * i);
    return mask;
}

// Runs a change that may drop the columns' own widths (a new default width, a saved grid's
// widths) and gives every column that had a width of its own that width back.
void KeepingColWidths(TgdBaseGrid& g, const std::function<void()>& change) {
    const int32_t oldDefault = g.DefaultColWidth();
    std::vector<int32_t> widths;
    for (int32_t c = 0; c < g.ColCount(); ++c) widths.push_back(g.GetColWidth(c));
    change();
    for (int32_t c = 0; c < g.ColCount() && c < static_cast<int32_t>(widths.size()); ++c)
        if (widths[static_cast<size_t>(c)] != oldDefault && g.GetColWidth(c) != widths[static_cast<size_t>(c)])
            g.SetColWidth(c, widths[static_cast<size_t>(c)]);
}

// Columns matched by field name keep the grid's own columns, so there the columns the stream
// may not know keep the widths they had; the matched ones take theirs from the column
// settings read next.
void SetStreamedDefaultColWidth(TgdBaseGrid& g, int32_t width, uint8_t loadMode) {
    if (loadMode == 1)
        g.SetDefaultColWidth(width);
    else
        KeepingColWidths(g, [&g, width] { g.SetDefaultColWidth(width); });
}

void DefineComponentProperties(TPersistent& instance, TFiler& filer) {
    auto& sc = static_cast<TgdGridStreamComponent&>(instance);
    TgdBaseGrid& g = sc.Grid();
    const TgdPropKinds kinds = sc.SavePropKinds();
    const bool gridPart = Has(kinds, TgdPropKind::pkGrid);
    const bool colsPart = Has(kinds, TgdPropKind::pkCols);
    const bool rowsPart = Has(kinds, TgdPropKind::pkRows);
    const bool cellsPart = Has(kinds, TgdPropKind::pkCells);

    filer.DefineProperty(
        "Properties",
        [&sc](TReader& r) {
            if (r.NextValue() == TValueType::vaSet) {
                // Older streams kept a set of names here: they saved every kind.
                r.ReadValue();
                while (!r.ReadStr().empty()) {
                }
                sc.SetPropertyMask(AllPropertyKinds);
            } else {
                sc.SetPropertyMask(MaskFromBytes(r.ReadString()));
            }
        },
        [&sc](TWriter& w) { w.WriteString(MaskBytes(sc.PropertyMask())); }, true);
    filer.DefineProperty(
        "AllProperties", [&sc](TReader& r) { sc.SetAllProperties(r.ReadBoolean()); },
        [&sc](TWriter& w) { w.WriteBoolean(sc.AllProperties()); }, true);
    filer.DefineProperty(
        "ResetProps",
        [&sc](TReader& r) {
            if (r.ReadBoolean()) sc.ResetForLoad();
        },
        [](TWriter& w) { w.WriteBoolean(true); }, true);
    filer.DefineBinaryProperty(
        "Grid",
        [&g, &sc](TStream& s) {
            // Columns matched by field name keep the grid's own columns: a saved grid with fewer
            // columns must not take the others (and their field names) away.
            std::unique_ptr<TgdCustomGrid> kept;
            if (sc.LoadMode() == 0) {
                kept = std::make_unique<TgdCustomGrid>(nullptr);
                kept->AssignGrid(g, TgdPropKinds{TgdPropKind::pkCols}, false);
            }
            auto read = [&g, &s, &kept] {
                TReader r(s);
                r.OnError = [](TReader&, const std::string&, bool& handled) { handled = true; };
                r.ReadStr();
                r.ReadStr();
                r.ReadComponentData(g);
                if (kept) g.AssignGrid(*kept, TgdPropKinds{TgdPropKind::pkCols}, false);
            };
            if (kept)
                KeepingColWidths(g, read);
            else
                read();
        },
        [&g](TStream& s) {
            g.SuspendStreaming(true);
            TMark resume([&g](bool on) { if (!on) g.SuspendStreaming(false); });
            TWriter w(s);
            w.WriteComponent(g, g.ClassName(), g.Name());
        },
        gridPart);
    filer.DefineProperty(
        "Cols",
        [&g, &sc](TReader& r) {
            int32_t n = StreamedCount(r.ReadInteger(), kMaxStreamCols);
            if (sc.LoadMode() == 1) g.SetCols(n);
        },
        [&g](TWriter& w) { w.WriteInteger(g.Cols()); }, colsPart);
    filer.DefineProperty(
        "Rows", [&g](TReader& r) { g.SetRows(StreamedCount(r.ReadInteger(), kMaxStreamRows)); }, [&g](TWriter& w) { w.WriteInteger(g.Rows()); },
        rowsPart && !gridPart);
    filer.DefineProperty(
        "DefaultColWidth", [&g, &sc](TReader& r) { SetStreamedDefaultColWidth(g, r.ReadInteger(), sc.LoadMode()); },
        [&g](TWriter& w) { w.WriteInteger(g.DefaultColWidth()); },
        colsPart && !gridPart && HasKind(sc.PropertyMask(), pkColWidth));
    filer.DefineProperty(
        "DefaultRowHeight", [&g](TReader& r) { g.SetDefaultRowHeight(r.ReadInteger()); },
        [&g](TWriter& w) { w.WriteInteger(g.DefaultRowHeight()); },
        rowsPart && !gridPart && HasKind(sc.PropertyMask(), pkRowHeight));
    filer.DefineProperty(
        "ColProperties", [&g, &sc](TReader& r) { ReadColProperties(r, g, sc.LoadMode(), sc.PropertyMask()); },
        [&g](TWriter& w) { WriteColProperties(w, g); }, colsPart);
    filer.DefineProperty(
        "RowProperties", [&g](TReader& r) { ReadRowProperties(r, g); }, [&g](TWriter& w) { WriteRowProperties(w, g); },
        rowsPart);
    filer.DefineProperty(
        "CellProperties", [&g](TReader& r) { ReadCellProperties(r, g); },
        [&g](TWriter& w) { WriteCellProperties(w, g); }, cellsPart);
    filer.DefineBinaryProperty(
        "Data",
        [&g](TStream& s) { g.ReadStoredData(s); },
        [&g](TStream& s) { g.Store()->SaveToStream(s); }, sc.SaveData() && g.StoreData());
}

const std::vector<std::string> kPartNames{"pkGrid", "pkCols", "pkRows", "pkCells"};

}  // namespace

TgdGridStreamComponent::TgdGridStreamComponent(TgdBaseGrid& grid) : grid_(grid) {}

void TgdGridStreamComponent::ResetForLoad() {
    TgdBaseGrid& g = grid_;
    const TgdPropKinds kinds = savePropKinds_;
    const TgdPropertyKinds mask = propertyMask_;
    if (Has(kinds, TgdPropKind::pkGrid) && mask == AllPropertyKinds) {
        // The default width going back drops the columns' own widths; columns matched by
        // field name are reset one by one instead.
        if (loadMode_ == 1)
            ResetGridSettings(g);
        else
            KeepingColWidths(g, [&g] { ResetGridSettings(g); });
    }
    // Columns matched by field name are reset one by one as they are matched.
    if (Has(kinds, TgdPropKind::pkCols) && loadMode_ == 1) {
        g.ResetColProps(mask);
        if (mask == AllPropertyKinds)
            for (int32_t c = 1; c <= g.Cols(); ++c) ResetColTexts(*g.ColObject(c));
    }
    if (Has(kinds, TgdPropKind::pkRows)) g.ResetRowProps(mask);
    if (Has(kinds, TgdPropKind::pkCells)) g.ResetCellProperties(mask);
}

void RegisterGridStreamComponent() {
    static std::once_flag once;
    std::call_once(once, [] {
        using C = TgdGridStreamComponent;
        RegisterPropertyTable<C, TComponent>(
            {
                SetProperty<C>(
                    "SavePropKinds", kPartNames, [](const C& c) { return static_cast<uint32_t>(c.SavePropKinds().Bits()); },
                    [](C& c, uint32_t bits) { c.SetSavePropKinds(TgdPropKinds::FromBits(bits)); }, 0),
                BooleanProperty<C>("SaveData", &C::SaveData, &C::SetSaveData, false),
            },
            DefineComponentProperties);
    });
}

// ---- the grid's saves and loads ----

void TgdBaseGrid::SaveToStream(TStream& stream, TgdPropKinds kinds, bool saveData, TgdPropertyKinds propertyMask) {
    RegisterDataGridProperties();
    TgdGridStreamComponent sc(*this);
    sc.SetSavePropKinds(kinds);
    sc.SetPropertyMask(propertyMask);
    sc.SetAllProperties(propertyMask == AllPropertyKinds);
    sc.SetSaveData(saveData);
    TMark writing([this](bool on) { SetWritingGrid(on); });
    TMark mask([propertyMask](bool on) { SetStreamWriteMask(on ? propertyMask : AllPropertyKinds); });
    TWriter w(stream);
    w.WriteRootComponent(sc);
}

void TgdBaseGrid::LoadFromStream(TStream& stream, bool keepFieldState) {
    RegisterDataGridProperties();
    TgdGridStreamComponent sc(*this);
    sc.SetLoadMode(keepFieldState ? 1 : 0);
    loadedColMap_.clear();
    {
        TMark locked([this](bool on) { SetPaintLock(on); });
        TMark reading([this](bool on) { SetReadingGrid(on); });
        TMark field([this, keepFieldState](bool on) {
            fieldState_ = on ? keepFieldState : true;
            if (!on) loadedColMap_.clear();
        });
        TReader r(stream);
        // Settings this grid does not know (a newer writer's) are skipped.
        r.OnError = [](TReader&, const std::string&, bool& handled) { handled = true; };
        r.ReadRootComponent(sc);
    }
    SyncScrollRanges();
}

void TgdBaseGrid::ReadStoredData(TStream& stream) {
    SetStoreData(true);
    const bool mapped = !fieldState_ && !loadedColMap_.empty();
    const Tgd2DStorage::TLoadBounds bounds{Cols(), Rows()};
    store_->LoadFromStream(stream, mapped ? &loadedColMap_ : nullptr, &bounds);
    Invalidate();
}

void TgdBaseGrid::SaveToFile(const std::string& fileName, TgdPropKinds kinds, bool saveData,
                             TgdPropertyKinds propertyMask) {
    TMemoryStream bytes;
    SaveToStream(bytes, kinds, saveData, propertyMask);
    // The old file stays whole until the new one is complete on disk.
    TAtomicFileWriter file(fileName);
    file.WriteBuffer(bytes.Memory(), bytes.Size());
    file.Commit();
}

void TgdBaseGrid::LoadFromFile(const std::string& fileName, bool keepFieldState) {
    TFileStream file(fileName, fmOpenRead);
    LoadFromStream(file, keepFieldState);
}

namespace {

// Opens the key of a registry path ("\\HKEY_CURRENT_USER\Software\..." or a path under the
// current user's root).
bool OpenRegistryKey(TRegistry*& out, std::unique_ptr<TRegistry>& holder, const std::string& keyPath, bool create) {
    TgdRegistryPath path = ParseRegistryPath(keyPath);
    if (!path.Valid) throw ERegistryException("Unknown registry key " + path.RootName);
    holder = std::make_unique<TRegistry>(path.RootName.empty() ? "HKEY_CURRENT_USER" : path.RootName);
    out = holder.get();
    return holder->OpenKey(path.SubPath, create);
}

}  // namespace

void TgdBaseGrid::SaveToRegistry(const std::string& keyPath, const std::string& valueName, bool saveData,
                                 TgdPropertyKinds propertyMask, TgdPropKinds kinds, const std::string& fileName) {
    TRegistry* reg = nullptr;
    std::unique_ptr<TRegistry> holder;
    if (!OpenRegistryKey(reg, holder, keyPath, true)) throw ERegistryException("Failed to create key " + keyPath);
    if (!fileName.empty()) {
        std::string full = ExpandFileName(fileName);
        SaveToFile(full, kinds, saveData, propertyMask);
        reg->WriteString(valueName, full);
    } else {
        TMemoryStream bytes;
        SaveToStream(bytes, kinds, saveData, propertyMask);
        reg->WriteBinaryData(valueName, bytes.DataString());
    }
}

bool TgdBaseGrid::LoadFromRegistry(const std::string& keyPath, const std::string& valueName, bool keepFieldState) {
    TRegistry* reg = nullptr;
    std::unique_ptr<TRegistry> holder;
    if (!OpenRegistryKey(reg, holder, keyPath, false)) return false;
    switch (reg->GetDataType(valueName)) {
        case TRegDataType::rdString: {
            std::string file = reg->ReadString(valueName);
            if (!file.empty()) LoadFromFile(file, keepFieldState);
            return true;
        }
        case TRegDataType::rdBinary: {
            TMemoryStream bytes(reg->ReadBinaryData(valueName));
            LoadFromStream(bytes, keepFieldState);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace grid
