#include "richtext/document/rt_object.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "framework/core/component_stream.h"
#include "framework/core/datetime.h"
#include "framework/core/files.h"
#include "richtext/document/rt_data_objects.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rtf_text.h"

namespace richtext {

std::function<void(TRtRTFText*, TParagraph*, std::string&)> NumberingHook;

namespace {
std::vector<std::pair<std::string, std::string>>& ExtensionRegistry() {
    static std::vector<std::pair<std::string, std::string>> r;
    return r;
}

bool FileExistsLocal(const std::string& name) {
    try {
        fw::TFileStream f(name, fw::fmOpenRead | fw::fmShareDenyNone);
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

// ---------------- object stream ----------------

void WriteObjectHeader(fw::TStream& s, const std::string& className) {
    std::string n = className.substr(0, 98);
    uint8_t h[4] = {uint8_t(kObjectStreamMagic & 0xFF), uint8_t(kObjectStreamMagic >> 8),
                    uint8_t((n.size() + 1) & 0xFF), uint8_t((n.size() + 1) >> 8)};
    s.WriteBuffer(h, 4);
    s.WriteString(n);
    s.WriteByte(0);
}

std::string ReadObjectHeader(fw::TStream& s) {
    uint8_t h[4];
    if (s.Read(h, 4) != 4) return {};
    uint16_t magic = uint16_t(h[0] | (h[1] << 8));
    uint16_t n = uint16_t(h[2] | (h[3] << 8));
    if (magic != kObjectStreamMagic || n >= 100 || n == 0) return {};
    std::string name(n, '\0');
    if (s.Read(name.data(), n) != n) return {};
    name.resize(strnlen(name.c_str(), n));
    return name;
}

void RegisterRtObjectProperties() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Name and Tag come from TComponent.
        fw::RegisterPropertyTable<TRtObject, fw::TComponent>({
            fw::IntegerProperty<TRtObject>("WidthTW", &TRtObject::WidthTW, &TRtObject::SetWidthTW, 1440),
            fw::IntegerProperty<TRtObject>("HeightTW", &TRtObject::HeightTW, &TRtObject::SetHeightTW, 720),
            fw::StringProperty<TRtObject>(
                "ObjName", [](const TRtObject& o) { return o.ObjName(); },
                [](TRtObject& o, const std::string& v) { o.SetObjName(v); }),
            fw::IntegerProperty<TRtObject>("ObjTag", &TRtObject::ObjTag, &TRtObject::SetObjTag, 0),
            fw::EnumProperty<TRtObject, TRtObjectWriteRTFMode>(
                "WriteRTFMode", {"wobOnlyStandard", "wobOnlyRTF", "wobBoth"}, &TRtObject::WriteRTFMode,
                &TRtObject::SetWriteRTFMode, TRtObjectWriteRTFMode::wobOnlyStandard),
            fw::StringProperty<TRtObject>(
                "StreamName", [](const TRtObject& o) { return o.StreamName(); },
                [](TRtObject& o, const std::string& v) { o.SetStreamName(v); }),
            fw::StringProperty<TRtObject>(
                "Extra", [](const TRtObject& o) { return o.Extra(); },
                [](TRtObject& o, const std::string& v) { o.SetExtra(v); }),
        });
        fw::RegisterPropertyTable<TRtObjectField, TRtObject>({
            fw::StringProperty<TRtObjectField>(
                "FieldName", [](const TRtObjectField& f) { return f.FieldName; },
                [](TRtObjectField& f, const std::string& v) { f.FieldName = v; }),
            fw::StringProperty<TRtObjectField>(
                "FieldMask", [](const TRtObjectField& f) { return f.FieldMask; },
                [](TRtObjectField& f, const std::string& v) { f.FieldMask = v; }),
        });
    });
}

void TRtObject::WriteProperties(fw::TStream& s) {
    RegisterRtObjectProperties();
    if (TextObj) extra_ = TextObj->GetText();
    fw::TWriter writer(s);
    writer.WriteRootComponent(*this);
}

bool TRtObject::ReadProperties(fw::TStream& s) {
    RegisterRtObjectProperties();
    try {
        fw::TReader reader(s);
        reader.OnError = [this](fw::TReader&, const std::string&, bool& handled) { ReaderError(handled); };
        reader.ReadRootComponent(*this);
    } catch (const std::exception&) {
        return false;  // the reading ends quietly; the object stays
    }
    if (TextObj) TextObj->SetText(extra_);
    return true;
}

void TRtObject::SaveToStream(fw::TMemoryStream& s) {
    BeforeSave();
    WriteObjectHeader(s, ClassName());
    WriteProperties(s);
    if (!streamName_.empty()) {
        uint8_t z[4] = {0, 0, 0, 0};
        s.WriteBuffer(z, 4);
    } else {
        DataFormat = GetDataFormat();
        uint8_t f[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < 3 && i < DataFormat.size(); ++i) f[i] = uint8_t(DataFormat[i]);
        s.WriteBuffer(f, 4);
        SaveData(s);
        DataWritten = true;
    }
    AfterSave();
}

void TRtObject::LoadFromStream(fw::TMemoryStream& s) {
    s.SetPosition(0);
    BeforeLoad();
    std::string cls = ReadObjectHeader(s);
    bool ok = true;
    if (!cls.empty() && fw::SameText(cls, ClassName())) {
        ok = ReadProperties(s);
    } else if (!cls.empty()) {
        // another class: pass over its properties without taking them
        try {
            fw::TReader reader(s);
            reader.ReadSignature();
            uint8_t flags;
            int32_t childPos;
            reader.ReadPrefix(flags, childPos);
            reader.ReadStr();
            reader.ReadStr();
            reader.SkipComponent(false);
        } catch (const std::exception&) {
            ok = false;
        }
    } else {
        ok = false;
    }
    if (ok) {
        char f[4] = {0, 0, 0, 0};
        if (s.Read(f, 4) == 4) {
            DataFormat.assign(f, strnlen(f, 3));
            if (!DataFormat.empty()) {
                LoadData(s);
                DataLoaded = true;
            } else if (streamName_.empty()) {
                DataLoaded = true;
            } else if (!DataLoaded && OnLoadStream && !loadingStream_) {
                loadingStream_ = true;
                bool done = DataLoaded;
                try { OnLoadStream(this, streamName_, 0, done); } catch (...) { loadingStream_ = false; throw; }
                loadingStream_ = false;
                DataLoaded = done;
            }
        }
    }
    Loaded();
}

TRtObject* TRtObject::Clone(fw::TComponent* owner) {
    try {
        std::unique_ptr<TRtObject> copy(CreateObjectByClassName(ClassName()));
        fw::TMemoryStream ms;
        SaveToStream(ms);
        copy->Engine = Engine;
        copy->LoadFromStream(ms);
        copy->SetFileName(FileName());
        copy->ObjTag_ = ObjTag_;
        copy->ObjName_ = ObjName_;
        copy->OnMayFree = OnMayFree;
        copy->WidthTW_ = WidthTW_;
        copy->HeightTW_ = HeightTW_;
        if (owner) owner->InsertComponent(copy.get());
        return copy.release();
    } catch (...) {
        return nullptr;
    }
}

void TRtObject::SaveToFile(const std::string& fileName) {
    std::string ext = fw::ExtractFileExt(fileName);
    DataFormat = fw::UpperCase(ext.empty() ? ext : ext.substr(1, 4));
    fw::TAtomicFileWriter f(fileName);
    SaveData(f);
    f.Commit();
}

void TRtObject::LoadFromFile(const std::string& fileName) {
    if (fileName.empty()) return;
    std::string ext = fw::ExtractFileExt(fileName);
    DataFormat = fw::UpperCase(ext.empty() ? ext : ext.substr(1, 4));
    fw::TFileStream f(fileName, fw::fmOpenRead | fw::fmShareDenyNone);
    LoadData(f);
    DataLoaded = true;
    if (WidthTW_ == 0 && HeightTW_ == 0) {
        WidthTW_ = GetNaturalWidth();
        HeightTW_ = GetNaturalHeight();
        if (TextObj) { TextObj->Width = WidthTW_; TextObj->Height = HeightTW_; }
    }
}

void TRtObject::UpdateDisplay() {
    if (inUpdateDisplay_) return;
    inUpdateDisplay_ = true;
    try {
        if (!streamName_.empty() && !DataLoaded && OnLoadStream && !loadingStream_) {
            loadingStream_ = true;
            bool done = false;
            OnLoadStream(this, streamName_, 2, done);
            loadingStream_ = false;
            DataLoaded = done;
        }
        if (UpdateScreenRect()) {
            const bool selected = TextObj && TextObj->Selected && !(Engine && Engine->PaintObjectsUnselected);
            if (selected) {
                PrepareFont(Canvas);
                PaintOrPlaceholder();
                DrawFrame();
            } else if (Engine && Engine->PaintsObjectsDirectly()) {
                PrepareFont(Canvas);
                PaintOrPlaceholder();
            } else {
                UpdateControl();
            }
        }
        DisplayUpdated = true;
    } catch (...) {
        inUpdateDisplay_ = false;
        loadingStream_ = false;
        throw;
    }
    inUpdateDisplay_ = false;
}

void TRtObject::ActivateIfVisible() {
    if (parentWindow_ && UpdateScreenRect()) {
        Active = true;
        Activate();
    }
}

void TRtObject::Edit() {
    if (!streamName_.empty() && !DataLoaded && OnLoadStream) {
        bool done = false;
        OnLoadStream(this, streamName_, 4, done);
        DataLoaded = done;
    }
    SetSelected(false);
    ActivateIfVisible();
}

void TRtObject::ToggleSelection() {
    if (!TextObj) return;
    if (!streamName_.empty() && !DataLoaded && OnLoadStream) {
        bool done = false;
        OnLoadStream(this, streamName_, 3, done);
        DataLoaded = done;
    }
    SetSelected(!TextObj->Selected);
    Changed();
}

int32_t TRtOImageObject::GetNaturalWidth() {
    int32_t w = PicturePixelWidth();
    return w > 0 ? MulDiv(w, 1440, Engine ? Engine->ScreenRes : 96) : TRtObject::GetNaturalWidth();
}

int32_t TRtOImageObject::GetNaturalHeight() {
    int32_t h = PicturePixelHeight();
    return h > 0 ? MulDiv(h, 1440, Engine ? Engine->ScreenRes : 96) : TRtObject::GetNaturalHeight();
}

void AfterObjectStreamRead(TRtObject*) {}

TRtObject* CreateRtObjectFromStream(TRtRTFText* document, fw::TMemoryStream& s, int32_t& height,
                                    int32_t& width, std::string& name, int32_t& tag) {
    std::unique_ptr<TRtObject> o;  // freed when the stream turns out damaged
    try {
        s.SetPosition(0);
        std::string cls = ReadObjectHeader(s);
        if (cls.empty()) return nullptr;
        int64_t afterHeader = s.Position();
        try {
            o.reset(CreateObjectByClassName(cls));
        } catch (const fw::Exception&) {
            // not an embedded-object class of this program: kept as data and written back
            auto u = std::make_unique<TRtUnknownObject>();
            u->OriginalClass = cls;
            u->Rest.assign(reinterpret_cast<const char*>(s.Memory()) + afterHeader,
                           static_cast<size_t>(s.Size() - afterHeader));
            o = std::move(u);
        }
        o->Engine = document;
        o->ReadProperties(s);
        tag = o->ObjTag();
        name = o->ObjName();
        width = o->WidthTW();
        height = o->HeightTW();
        return o.release();  // the caller owns it
    } catch (...) {
        return nullptr;
    }
}

// ---------------- registry ----------------

void RegisterObjectClassForExtension(const std::string& className, const std::string& extension) {
    std::string ext = extension;
    if (!ext.empty() && ext[0] != '.') ext = "." + ext;
    ExtensionRegistry().emplace_back(ext, className);
}

std::string FindObjectClassForExtension(const std::string& extension) {
    std::string ext = extension;
    if (!ext.empty() && ext[0] != '.') ext = "." + ext;
    if (ext.size() <= 1) return {};  // no extension matches nothing
    auto& r = ExtensionRegistry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (fw::SameText(it->first, ext)) return it->second.substr(0, 200);
    return {};
}

TRtObject* CreateObjectByClassName(const std::string& className) {
    const fw::TPersistentClass& c = fw::FindClass(className);
    std::unique_ptr<fw::TPersistent> p(c.Create(nullptr));
    auto* o = dynamic_cast<TRtObject*>(p.get());
    if (!o) throw fw::EClassNotFound("Class " + className + " is not an embedded object");
    (void)p.release();  // the caller owns it, as o
    return o;
}

TRtObject* CreateObjectForExtension(TRtRTFText* editor, const std::string& extension) {
    std::string cls = FindObjectClassForExtension(extension);
    if (cls.empty()) return nullptr;
    TRtObject* o = CreateObjectByClassName(cls);
    o->Engine = editor;
    o->SetWidthTW(o->GetNaturalWidth());
    o->SetHeightTW(o->GetNaturalHeight());
    return o;
}

TRtObject* CreateObjectForFile(TRtRTFText* editor, const std::string& fileName, bool onDemand) {
    std::string cls = FindObjectClassForExtension(fw::ExtractFileExt(fileName));
    if (cls.empty()) return nullptr;
    std::unique_ptr<TRtObject> o(CreateObjectByClassName(cls));
    o->Engine = editor;
    o->SetColor(int32_t(0x80000005));
    o->SetWidthTW(0);
    o->SetHeightTW(0);
    if (onDemand) o->SetStreamName(fileName);
    else if (FileExistsLocal(fileName)) o->LoadFromFile(fileName);
    if (o->WidthTW() == 0) o->SetWidthTW(o->GetNaturalWidth());
    if (o->HeightTW() == 0) o->SetHeightTW(o->GetNaturalHeight());
    return o.release();
}

// ---------------- fields ----------------

std::string UnquoteFieldArgument(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '"') ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    size_t e = text.find('"', i);
    return text.substr(i, e == std::string::npos ? std::string::npos : e - i);
}

int32_t ParseFieldNumber(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '"') ++i;
    int64_t v = 0;
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        if (v > INT32_MAX) return 0;
        ++i;
    }
    return i == start ? 0 : int32_t(v);
}

std::string TRtObjectField::StandardFieldText() {
    if (!Engine) return {};
    int32_t n = Engine->CurrentPage + Engine->PageNumberOffset;
    int32_t count = Engine->Printing && Engine->PrintPageCount > 0 ? Engine->PrintPageCount
                    : Engine->LayoutPageCount() > 0                   ? Engine->LayoutPageCount()
                                                                      : Engine->PageCount();
    std::string filler(std::to_string(std::max(count, 0)).size(), '9');
    std::string f = fw::UpperCase(FieldName);
    if (f == "PAGE") return Measuring ? filler : std::to_string(n);
    if (f == "NEXTPAGE") return Measuring ? filler : std::to_string(n + 1);
    if (f == "PRIORPAGE") {
        if (Measuring) return filler;
        return n <= 1 ? std::string(" ") : std::to_string(n - 1);
    }
    if (f == "NUMPAGES") return std::to_string(count);
    if (f == "TIME") return fw::TimeToStr(fw::Time());
    if (f == "DATE") return fw::DateToStr(fw::Date());
    if (f == "PARNUM") return std::to_string(ParNumber + 1);
    return {};
}

std::string TRtObjectField::GetFieldText(bool measuring) {
    Measuring = measuring;
    std::string text;
    bool done = false;
    if (Engine && Engine->OnTextFieldGetText) Engine->OnTextFieldGetText(Engine, this, text, done);
    if (!done) {
        text = StandardFieldText();
        if (text.empty()) text = "<" + FieldName + ">";
    }
    Measuring = false;
    return text;
}

int32_t TRtObjectField::GetNaturalWidth() {
    BoundsWidth = BoundsHeight = BoundsBase = -1;
    if (Engine && Engine->OnTextFieldGetBounds) Engine->OnTextFieldGetBounds(Engine, this, BoundsWidth, BoundsHeight, BoundsBase);
    return BoundsWidth;
}

int32_t TRtObjectField::GetNaturalHeight() {
    BoundsWidth = BoundsHeight = BoundsBase = -1;
    if (Engine && Engine->OnTextFieldGetBounds) Engine->OnTextFieldGetBounds(Engine, this, BoundsWidth, BoundsHeight, BoundsBase);
    return BoundsHeight;
}

namespace {
std::string LegalNumber(const TParagraph* p) {
    int level = p->NumberLevel;
    int count = 0;
    const TParagraph* lower = nullptr;
    for (const TParagraph* q = p; q; q = q->Prev) {
        if (q->NumberLevel == level) {
            if (q->FirstLine && q->FirstLine->Len > 0) ++count;
        } else if (q->NumberLevel < level) {
            lower = q;
            break;
        }
    }
    if (count == 0) return {};
    std::string prefix = (lower && level != 1 && lower->NumberLevel > 0) ? LegalNumber(lower) : std::string();
    return prefix + std::to_string(count) + ".";
}
}  // namespace

std::string TRtNumberingField::GetFieldText(bool measuring) {
    Measuring = measuring;
    std::string text;
    const TParagraph* p = Par;
    const TRtNumberStyleRec* rec = nullptr;
    if (p && Engine) {
        int lvl = p->NumberLevel & 0x0F;
        if (lvl >= 1 && lvl <= 9) rec = &Engine->OutlineStyles[lvl];
        else if (p->NumberStyle != 0) rec = Engine->NumberStyles.FindByNumber(p->NumberStyle);
    }
    LastStyle = rec;
    if (p && Engine && Engine->LegalNumbering && p->NumberLevel != 0) {
        text = LegalNumber(p);
    } else {
        std::string num = rec ? FormatNumberingText(p->Number, rec->Style) : std::string();
        if (NumberingHook && p) NumberingHook(Engine, const_cast<TParagraph*>(p), num);
        text = rec ? rec->Before() + num + rec->After() : std::string();
    }
    Measuring = false;
    return text;
}

int32_t TRtNumberingField::GetNaturalWidth() {
    if (!Par || !Engine || Par->NumberStyle == 0) return 0;
    const TRtNumberStyleRec* r = Engine->NumberStyles.FindByNumber(Par->NumberStyle);
    return r ? r->Indent : 0;
}

// ---------------- OLE header ----------------

bool ReadOLEHeader(TRtRTFOLEHeader& h, const std::string& b, size_t& pos) {
    auto rd = [&](uint32_t& v) {
        if (pos + 4 > b.size()) return false;
        v = uint32_t(uint8_t(b[pos])) | uint32_t(uint8_t(b[pos + 1])) << 8 | uint32_t(uint8_t(b[pos + 2])) << 16 |
            uint32_t(uint8_t(b[pos + 3])) << 24;
        pos += 4;
        return true;
    };
    if (!rd(h.Version) || !rd(h.FormatId) || !rd(h.ClassNameLength)) return false;
    if (h.ClassNameLength > b.size() - pos) return false;
    size_t n = h.ClassNameLength;
    h.ClassName = b.substr(pos, n > 0 ? n - 1 : 0);
    pos += n;
    return rd(h.TopicNameLength) && rd(h.ItemNameLength) && rd(h.DataSize);
}

void WriteOLEHeader(const TRtRTFOLEHeader& h, fw::TMemoryStream& s) {
    auto wr = [&](uint32_t v) {
        uint8_t x[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        s.WriteBuffer(x, 4);
    };
    wr(h.Version);
    wr(h.FormatId);
    wr(h.ClassNameLength);
    s.WriteString(h.ClassName);
    s.WriteByte(0);
    wr(h.TopicNameLength);
    wr(h.ItemNameLength);
    wr(h.DataSize);
}

// Finalization of the object unit: the extension registry is emptied.
void ClearObjectExtensions() { ExtensionRegistry().clear(); }

void RegisterObjectClasses() {
    RegisterClassOnce<TRtObject>("TRtObject");
    RegisterClassOnce<TRtObjectField>("TRtObjectField");
    RegisterDataObjectClasses();
}

}  // namespace richtext
