// The RTF reader's pictures, OLE objects, the list tables of word processors and the field
// instructions that make characters or objects (references, symbols, included pictures).
// Kept apart from the parser and the text formatting in rtf_reader.cpp.
#include <algorithm>

#include "framework/core/pascal.h"
#include "framework/core/files.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rtf_reader.h"
#include "richtext/document/rtf_reader_p.h"

namespace richtext {

using namespace rtfread;

const TRtRtfPictureProps* ReaderPictureProps(TRtCustomTextReader* reader) {
    auto* r = dynamic_cast<TRtRtfReader*>(reader);
    return r ? &r->PictureProps() : nullptr;
}

const TRtRtfObjectProps* ReaderObjectProps(TRtCustomTextReader* reader) {
    auto* r = dynamic_cast<TRtRtfReader*>(reader);
    return r ? &r->ObjectProps() : nullptr;
}

namespace {

// The numbering style of an RTF level number format ("\levelnfc").
TRtNumberStyle StyleOfNfc(int32_t nfc) {
    switch (nfc) {
    case 0: return TRtNumberStyle::rt_1;
    case 1: return TRtNumberStyle::rt_lg_i;
    case 2: return TRtNumberStyle::rt_i;
    case 3: return TRtNumberStyle::rt_lg_a;
    case 4: return TRtNumberStyle::rt_a;
    case 23: return TRtNumberStyle::rt_bullet;
    case 255: return TRtNumberStyle::rt_none;
    default: return TRtNumberStyle::rt_1;
    }
}

// The address of a HYPERLINK instruction: its first argument, with "#" and the place named by
// "\l" after it. Other switches and their arguments ("\o" tip, "\t" frame) are passed over.
// Inside quotes a doubled backslash stands for one, as word processors write paths.
std::string HyperlinkTarget(const std::string& rest) {
    std::string address, place;
    bool wantPlace = false, skipArg = false;
    for (size_t i = 0; i < rest.size();) {
        char c = rest[i];
        if (c == ' ') { ++i; continue; }
        if (c == '\\') {
            size_t e = rest.find(' ', i);
            if (e == std::string::npos) e = rest.size();
            std::string sw = rest.substr(i + 1, e - i - 1);
            wantPlace = sw == "l";
            skipArg = sw == "o" || sw == "t";
            i = e;
            continue;
        }
        std::string arg;
        if (c == '"') {
            size_t j = i + 1;
            for (; j < rest.size() && rest[j] != '"'; ++j) {
                if (rest[j] == '\\' && j + 1 < rest.size() && rest[j + 1] == '\\') ++j;
                arg += rest[j];
            }
            i = j + 1;
        } else {
            size_t e = rest.find(' ', i);
            if (e == std::string::npos) e = rest.size();
            arg = rest.substr(i, e - i);
            i = e;
        }
        if (skipArg) skipArg = false;
        else if (wantPlace) { place = arg; wantPlace = false; }
        else if (address.empty()) address = arg;
    }
    if (!place.empty()) address += "#" + place;
    return address;
}

}  // namespace

std::string* TRtRtfReader::HexTarget() {
    switch (g_.Dest) {
    case dHex: return &objectHex_;
    case dPict:
    case dBackBmp: return &pict_.Data;
    case dObjData: return &ole_.Data;
    default: return nullptr;
    }
}

bool TRtRtfReader::BeginObjectDestination(int code) {
    switch (code) {
    case dPict:
    case dPicFile:
        // a new picture: cleared properties, a new data stream
        pict_ = TRtRtfPictureProps();
        hexHigh_ = -1;
        g_.Dest = code;
        return true;
    case dBackBmp:
        // the page background: a bitmap file in hex, not an object of the text
        pict_ = TRtRtfPictureProps();
        pict_.Kind = rtpkBitmapFile;
        hexHigh_ = -1;
        g_.Dest = dBackBmp;
        return true;
    case dShpPict:
        return true;  // the picture inside is read as any other
    case dObject:
        ole_ = TRtRtfObjectProps();
        inOle_ = true;
        oleObjectId_ = 0;
        g_.Dest = dObject;
        return true;
    case dObjData:
        if (!inOle_) return false;
        ole_.Data.clear();
        hexHigh_ = -1;
        g_.Dest = dObjData;
        return true;
    case dObjClass:
    case dObjName:
    case dObjTime:
        if (!inOle_) return false;
        g_.Dest = code;
        return true;
    case dResult:
        g_.Dest = dResult;
        return true;
    case dListTable:
    case dListOverrideTable:
        if (g_.Dest != dText) return false;
        g_.Dest = code;
        return true;
    case dList:
        if (g_.Dest != dListTable) return false;
        listLevels_ = {};
        listLevelCount_ = 0;
        listId_ = 0;
        g_.Dest = dList;
        return true;
    case dListLevel:
        if (g_.Dest != dList) return false;
        level_ = ListLevel();
        g_.Dest = dListLevel;
        return true;
    case dLevelText:
        if (g_.Dest != dListLevel) return false;
        levelText_.clear();
        g_.Dest = dLevelText;
        return true;
    case dListOverride:
        if (g_.Dest != dListOverrideTable) return false;
        listId_ = 0;
        overrideLs_ = 0;
        g_.Dest = dListOverride;
        return true;
    case dListText:
        // the number another program wrote as text: the list gives it once it is known
        if (lists_.empty()) return true;
        return false;
    default: return false;
    }
}

bool TRtRtfReader::EndObjectDestination(int dest) {
    switch (dest) {
    case dBackBmp:
        if (auto* io = dynamic_cast<TRtRTFTextIo*>(Document); io && io->BackgroundLoadFromFile && !pict_.Data.empty()) {
            auto bitmap = std::make_unique<fw::TBitmap>();
            try {
                fw::TMemoryStream data(pict_.Data);
                bitmap->LoadFromStream(data);
                io->Background = std::move(bitmap);
            } catch (const std::exception&) {
                // a background that does not load is left out; the text reads on
            }
        }
        pict_ = TRtRtfPictureProps();
        return true;
    case dPict:
        InsertPicture({});
        pict_ = TRtRtfPictureProps();
        return true;
    case dPicFile: {
        std::string name = pict_.FileName;
        InsertPicture(name);
        pict_ = TRtRtfPictureProps();
        return true;
    }
    case dObject:
        if (inOle_ && !ole_.Data.empty()) InsertPicture({});  // an object without a result picture
        inOle_ = false;
        if (oleObjectId_) pendingObjectId_ = oleObjectId_;
        oleObjectId_ = 0;
        return true;
    case dLevelText: {
        // the length byte, then the text in which bytes 0..8 stand for the level numbers
        std::string t = levelText_;
        if (!t.empty()) t.erase(0, 1);
        while (!t.empty() && t.back() == ';') t.pop_back();
        size_t first = t.find_first_of(std::string("\0\1\2\3\4\5\6\7\10", 9));
        size_t last = t.find_last_of(std::string("\0\1\2\3\4\5\6\7\10", 9));
        if (level_.Style == TRtNumberStyle::rt_bullet) {
            level_.Before = "\x95";
        } else if (first != std::string::npos) {
            level_.Before = t.substr(0, first);
            level_.After = t.substr(last + 1);
        } else {
            level_.Before = t;
        }
        return true;
    }
    case dListLevel:
        level_.Indent = g_.State.IndentLeft;
        if (listLevelCount_ < 9) listLevels_[listLevelCount_++] = level_;
        return true;
    case dList:
        if (lists_.size() < 1000) lists_[listId_] = listLevels_;
        return true;
    case dListOverride:
        if (listOverrides_.size() < 1000) listOverrides_[overrideLs_] = listId_;
        return true;
    default: return false;
    }
}

bool TRtRtfReader::ObjectProperty(int code, int32_t v) {
    switch (code) {
    case pWmetafile:
        if (g_.Dest != dPict) return false;
        pict_.Kind = rtpkWindowsMetafile;
        pict_.MapMode = v;
        // room for the placeable header that the picture object fills in
        if (pict_.Data.empty()) pict_.Data.assign(22, '\0');
        return true;
    case pPicKind: if (g_.Dest == dPict) pict_.Kind = static_cast<uint8_t>(v); return true;
    case pPicW: pict_.PicWidth = v; return true;
    case pPicH: pict_.PicHeight = v; return true;
    case pPicWGoal: pict_.GoalWidth = std::max<int32_t>(v, 0); return true;
    case pPicHGoal: pict_.GoalHeight = std::max<int32_t>(v, 0); return true;
    case pPicScaleX: pict_.ScaleX = std::clamp<int32_t>(v, 0, 100000); return true;
    case pPicScaleY: pict_.ScaleY = std::clamp<int32_t>(v, 0, 100000); return true;
    case pWbmBits: pict_.BitsPerPixel = v; return true;
    case pWbmPlanes: pict_.Planes = 1; return true;
    case pWbmWidthBytes: pict_.WidthBytes = v; return true;
    case pObjW: ole_.Width = v; return true;
    case pObjH: ole_.Height = v; return true;
    case pObjUpdate: ole_.Update = v != 0; return true;
    case pListId:
        listId_ = v;
        return true;
    case pLevelNfc:
        if (g_.Dest == dListLevel) level_.Style = StyleOfNfc(v);
        return true;
    case pLs:
        if (g_.Dest == dListOverride) { overrideLs_ = v; return true; }
        ls_ = v;
        ApplyList();
        return true;
    case pIlvl:
        ilvl_ = std::clamp<int32_t>(v, 0, 8);
        if (ls_) ApplyList();
        return true;
    case pClmrg:
        // the cell being defined joins the previous one (at most 49 cells before it)
        if (g_.InRowDef && !cellX_.empty() && cellX_.size() < 50) mergeNext_ = true;
        return true;
    case pClvmgf: if (g_.InRowDef) cellDef_.VMerge = 1; return true;
    case pClvmrg: if (g_.InRowDef) cellDef_.VMerge = 2; return true;
    default: return false;
    }
}

void TRtRtfReader::ApplyList() {
    auto o = listOverrides_.find(ls_);
    int32_t id = o != listOverrides_.end() ? o->second : ls_;
    auto l = lists_.find(id);
    if (l == lists_.end()) return;
    const ListLevel& lv = l->second[ilvl_];
    if (lv.Style == TRtNumberStyle::rt_none) return;
    TRtNumberStyleRec rec;
    rec.Style = lv.Style;
    rec.SetBefore(lv.Before);
    rec.SetAfter(lv.After);
    rec.Indent = lv.Indent;
    if (rec.Style == TRtNumberStyle::rt_bullet) rec.BulletFont = static_cast<uint8_t>(std::clamp(lv.Font, 0, 98));
    int32_t no = Document->NumberStyles.FindOrAddStyle(rec);
    uint8_t style = static_cast<uint8_t>(std::clamp<int32_t>(no, 0, 255));
    g_.State.NumberStyle = style;
    g_.State.NumberLevel = 0;
    const bool textDest = g_.Dest == dText || g_.Dest == dHeaderText || g_.Dest == dFooterText;
    if (textDest) {
        CurPar->NumberStyle = style;
        CurPar->NumberLevel = 0;
        NumberParagraph(CurPar);
    }
}

void TRtRtfReader::InsertPicture(const std::string& fileName) {
    int32_t gw = pict_.GoalWidth, gh = pict_.GoalHeight;
    if (pict_.ScaleX > 0) gw = static_cast<int32_t>(int64_t(gw) * pict_.ScaleX / 100);
    if (pict_.ScaleY > 0) gh = static_cast<int32_t>(int64_t(gh) * pict_.ScaleY / 100);
    std::unique_ptr<TRtObject> made;  // freed when its data cannot be loaded
    try {
        if (!fileName.empty()) {
            std::string cls = FindObjectClassForExtension(fw::ExtractFileExt(fileName));
            if (cls.empty()) return;  // no object class for such files
            made.reset(CreateObjectByClassName(cls));
            TRtObject* o = made.get();
            o->Reader = this;
            o->Engine = Document;
            o->SetStreamName(fileName);
            // the data arrives through the document's load-stream event when it is shown
            if (gw > 0) o->SetWidthTW(gw);
            if (gh > 0) o->SetHeightTW(gh);
        } else {
            if (objectRead_) {
                objectRead_ = false;  // the alternative form of an object read from its stream
                return;
            }
            std::string cls;
            if (inOle_) {
                cls = IsClassRegistered("TRtOOLEBox") ? "TRtOOLEBox" : "TRtOleData";
            } else {
                if (pict_.Kind == rtpkPNG) cls = FindObjectClassForExtension(".PNG");
                else if (pict_.Kind == rtpkJPEG) cls = FindObjectClassForExtension(".JPG");
                if (cls.empty()) cls = FindObjectClassForExtension(pict_.Kind != rtpkWindowsMetafile ? ".BMP" : ".WMF");
            }
            if (cls.empty() || (pict_.Data.empty() && !inOle_)) return;
            made.reset(CreateObjectByClassName(cls));
            TRtObject* o = made.get();
            o->Reader = this;
            o->Engine = Document;
            o->SetFileName(pict_.FileName);
            fw::TMemoryStream data(pict_.Data);
            o->ReadRTFData(data);
            if (gw > 0) o->SetWidthTW(gw);
            if (gh > 0) o->SetHeightTW(gh);
        }
    } catch (const std::exception&) {
        return;  // data the object cannot load inserts nothing
    }
    TRtObject* o = made.release();  // the document's object list owns it from here
    o->Reader = nullptr;
    TTextObj* r = Document->AddTextObject(o);
    r->Width = o->WidthTW();
    r->Height = o->HeightTW();
    r->SetText(o->Extra());
    r->Paragraph = ParCounter;
    r->Layer = static_cast<uint8_t>(specialOpen_ ? specialLayer_ : 0);
    r->Anchor = pict_.Anchor;
    r->RelX = pict_.X;
    r->RelY = pict_.Y;
    r->Wrap = pict_.Wrap;
    if (inOle_) {
        oleObjectId_ = r->Id;  // its character follows when the object group ends
        inOle_ = false;
    } else if (r->Anchor == 0) {
        pendingObjectId_ = r->Id;
    }
}

void TRtRtfReader::HandleFieldInstruction(const std::string& word, const std::string& inst, const std::string& rest) {
    (void)inst;
    if (word == "REF") {
        // the reference reads as a merge field of its name that shows "name>"
        std::string name = fw::Trim(rest);
        auto sp = name.find(' ');
        if (sp != std::string::npos) name = name.substr(0, sp);
        if (name.empty()) return;
        refName_ = name + ">";
        refUsed_ = 0;
        refField_ = true;
        int32_t no = Document->InsertPoints.NumberOfName(name);
        if (no == 0) no = Document->InsertPoints.Add(name, nullptr);
        pendingInsertPoint_ = no;
        return;
    }
    refField_ = false;
    if (word == "HYPERLINK") {
        linkTarget_ = HyperlinkTarget(rest);
        linkDepth_ = linkTarget_.empty() ? 0 : fieldDepth_;
        linkTextSeen_ = false;
        return;
    }
    if (word == "SYMBOL") {
        // SYMBOL code [\f "font"]: the character with the named font; its result is not read
        size_t i = 0;
        while (i < rest.size() && rest[i] == ' ') ++i;
        int32_t code = 0;
        bool any = false;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && code < 100000) {
            code = code * 10 + (rest[i] - '0');
            any = true;
            ++i;
        }
        if (!any || code <= 0 || code > 255) return;
        int font = CurrentAttr.Font;
        size_t q = rest.find('"', i);
        if (q != std::string::npos) {
            size_t e = rest.find('"', q + 1);
            std::string fname = rest.substr(q + 1, e == std::string::npos ? std::string::npos : e - q - 1);
            if (!fname.empty()) {
                int idx = Header->AddFontName(fname);
                if (idx >= 0 && idx <= 98) font = idx;
            }
        }
        pendingSymbol_ = code;
        pendingSymbolFont_ = font;
        return;
    }
    // INCLUDEPICTURE or IMPORT: the file name, quoted or up to the next space; runs of two
    // to five backslashes stand for one
    if (objectRead_) return;
    std::string name = fw::Trim(rest);
    if (!name.empty() && name[0] == '"') {
        auto e = name.find('"', 1);
        name = name.substr(1, e == std::string::npos ? std::string::npos : e - 1);
    } else {
        auto sp = name.find(' ');
        if (sp != std::string::npos) name = name.substr(0, sp);
    }
    std::string clean;
    for (size_t i = 0; i < name.size();) {
        if (name[i] == '\\') {
            size_t j = i;
            while (j < name.size() && name[j] == '\\' && j - i < 5) ++j;
            clean += '\\';
            i = j;
        } else {
            clean += name[i++];
        }
    }
    if (clean.size() > 255) clean.resize(255);
    if (clean.empty()) return;
    pict_ = TRtRtfPictureProps();
    size_t before = Document->TextObjects().size();
    InsertPicture(clean);
    // the picture the field shows as its result is the same picture
    if (Document->TextObjects().size() > before) objectRead_ = true;
}

void TRtRtfReader::AddLinkTarget() {
    std::string target = linkTarget_;
    const bool seen = linkTextSeen_;
    linkTarget_.clear();
    linkDepth_ = 0;
    linkTextSeen_ = false;
    if (g_.Skip || (g_.Dest != dText && g_.Dest != dHeaderText && g_.Dest != dFooterText)) return;
    TAttr keep = CurrentAttr;
    CurrentAttr.Style -= WrtStyle{afsIsInsertpoint, afsAutomatic};
    if (!seen) {
        // a link without a result shows its address
        CurrentAttr.Style.Include(afsHyperLink);
        for (char c : target)
            if (uint8_t(c) >= 32) AddTextChar(uint8_t(c));
    }
    CurrentAttr.Style.Include(afsHidden).Exclude(afsHyperLink);
    for (char c : target)
        if (uint8_t(c) >= 32) AddTextChar(uint8_t(c));
    CurrentAttr = keep;
}

void TRtRtfReader::AddPendingSymbol() {
    int code = pendingSymbol_;
    pendingSymbol_ = -1;
    if (g_.Dest != dText && g_.Dest != dHeaderText && g_.Dest != dFooterText) return;
    TAttr keep = CurrentAttr;
    CurrentAttr.Font = static_cast<uint8_t>(pendingSymbolFont_);
    AddTextChar(code);
    CurrentAttr = keep;
    // the field's result shows the same character
    g_.Skip = true;
    g_.Dest = dSkip;
}

}  // namespace richtext
