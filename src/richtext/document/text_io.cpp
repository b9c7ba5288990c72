#include "richtext/document/text_io.h"
#include "richtext/document/text_stack.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "richtext/document/rt_object.h"

namespace richtext {

// ======================= writer =======================

void TRtTextWriter::WriteNumber(std::string& out, int32_t value) { out += std::to_string(value); }

void TRtTextWriter::WriteHexByte(std::string& out, uint8_t b) {
    static const char* hex = "0123456789abcdef";
    out += hex[b >> 4];
    out += hex[b & 15];
}

int TRtTextWriter::WriteHexBlock(const void* data, int count) {
    if (count < 1) return 0;
    std::string s;
    s.reserve(static_cast<size_t>(count) * 2);
    auto* p = static_cast<const uint8_t*>(data);
    for (int i = 0; i < count; ++i) WriteHexByte(s, p[i]);
    return Out(s);
}

std::string TRtTextWriter::EscapeString(const std::string& text) {
    std::string r;
    for (unsigned char c : text) {
        if (c == '\\' || c == '{' || c == '}') { r += '\\'; r += char(c); }
        else if (c <= 32) { r += "\\'"; WriteHexByte(r, c); }
        else r += char(c);
    }
    return r;
}

int TRtTextWriter::Out(const std::string& s) {
    if (s.empty()) return 0;
    if (!Stream) return 5;
    int64_t n = Stream->Write(s.data(), static_cast<int64_t>(s.size()));
    if (n != static_cast<int64_t>(s.size())) { Result = 5; return 5; }
    return 0;
}

int TRtTextWriter::Init() {
    Result = 0;
    return 0;
}

int TRtTextWriter::WriteHeader(fw::TStream* stream) {
    Stream = stream;
    return 0;
}

int TRtTextWriter::WriteFooter(fw::TStream* stream) {
    Stream = stream;
    if (NoTrailingNul) return 0;
    return Out(std::string(1, '\0'));
}

int TRtTextWriter::WriteChars(int count) {
    if (count <= 0) return 0;
    if (SkipHidden && AttrPtr && (AttrPtr->Style.Contains(afsHidden))) return 0;
    return Out(std::string(CurLine->Chars + CharPos, static_cast<size_t>(count)));
}

int TRtTextWriter::WriteLineEnd() {
    if (Document && Document->Header->StoreOptions.Contains(soHardLineBreaks)) return Out("\r\n");
    return 0;
}

int TRtTextWriter::WriteParagraphEnd() { return Out("\r\n"); }

bool TRtTextWriter::WriteParagraphObjects(int parNumber) {
    if (!Document) return false;
    for (const auto& r : Document->TextObjects())
        if (r->Anchor == 1 && r->Paragraph == parNumber && dynamic_cast<TRtObject*>(r->Object)) WriteObject(r->Id);
    return false;
}

bool SameRunAttr(const TAttr& a, const TAttr& b) {
    const WrtStyle ignore{afsMisSpelled, afsWasChecked};
    return a.Font == b.Font && a.Size == b.Size && a.Color == b.Color && a.Style - ignore == b.Style - ignore;
}

int TRtTextWriter::WriteLineText(int from, int to) {
    CharPos = from;
    if (from <= 0) {
        int r = WriteLineStart();
        if (r) return r;
    }
    if (CurLine->Attrs && Document && Document->MemoryFormat() == TRtMemoryFormat::fmRichText) {
        if (CurLine->Len == 0 && !CurLine->Prev && CurPar->ParAttr.Font < 100 && CurPar->ParAttr.Size != 0) {
            AttrPtr = &CurPar->ParAttr;
            int r = WriteAttr();
            if (r) return r;
        }
        AttrPtr = CurLine->Attrs + from;
        ObjectWritten = false;
        int done = 0;
        while (done < to - from) {
            Consumed = 0;
            int r = WriteAttr();
            if (r) return r;
            if (Consumed > 0) {
                done += Consumed;
                CharPos += Consumed;
                AttrPtr += Consumed;
                continue;
            }
            const TAttr& a = *AttrPtr;
            uint8_t c = CurLine->Ch(CharPos);
            if ((a.Style.Contains(afsIsObject)) && c == 1) {
                r = WriteObject(a.ObjectId);
                if (r) return r;
            } else if (a.Style.Contains(afsIsFootnote)) {
                r = WriteFootnote(a.ObjectId);
                if (r) return r;
                ++done;
                ++CharPos;
                ++AttrPtr;
                continue;
            }
            int run = 1;
            if (!((a.Style.Contains(afsIsObject)) && c == 1) && !(a.Style.Contains(afsIsInsertpoint)) && !ObjectWritten) {
                while (done + run < to - from && SameRunAttr(AttrPtr[run], a) &&
                       !(AttrPtr[run].Style.Contains(afsIsFootnote)) && !(AttrPtr[run].Style.Contains(afsIsObject) && CurLine->Ch(CharPos + run) == 1))
                    ++run;
            }
            if (WriteChars(run)) return 5;
            if ((a.Style.Contains(afsIsObject)) && c == 1) ObjectWritten = false;  // the object's run is over
            done += run;
            CharPos += run;
            AttrPtr += run;
        }
        return 0;
    }
    AttrPtr = nullptr;
    if (to - from <= 0) return 0;
    return WriteChars(to - from);
}

int TRtTextWriter::WriteBody(fw::TStream* stream) {
    if (!StartPar) return 6;
    Stream = stream;
    TLine* firstLine = StartLine ? StartLine : StartPar->FirstLine;
    int startPos = StartLine ? StartPos : 0;
    if (!EndPar) EndLine = nullptr;
    TotalCount = 0;
    for (TParagraph* p = StartPar; p && p != EndPar; p = p->Next) TotalCount += TRtRTFText::ParLength(p);
    if (Document) Document->BeginProgress(static_cast<int32_t>(std::min<int64_t>(TotalCount, INT32_MAX)));
    int r = 0;
    bool firstChunk = true;
    ParIndex = 0;
    for (TParagraph* q = StartPar->Prev; q; q = q->Prev) ++ParIndex;
    for (TParagraph* p = StartPar; p; ++ParIndex) {
        CurPar = p;
        CurLine = p == StartPar ? firstLine : p->FirstLine;
        CharPos = 0;
        AttrPtr = CurLine ? CurLine->Attrs : nullptr;
        r = WriteParagraphStart();
        if (r) break;
        for (TLine* l = CurLine; l; l = l->Next) {
            CurLine = l;
            int from = firstChunk ? startPos : 0;
            firstChunk = false;
            if (p == EndPar && l == EndLine) {
                r = WriteLineText(from, std::min<int>(EndPos, l->Len));
                break;
            }
            r = WriteLineText(from, l->Len);
            if (r) break;
            WrittenCount += l->Len;
            PrevLine = l;
            r = WriteLineEnd();
            if (r) break;
        }
        if (r) break;
        if (p == EndPar) {
            if (p->Flags & parIsCell) r = WriteParagraphEnd();
            break;
        }
        if (p->Next || (p->Flags & parIsCell)) r = WriteParagraphEnd();
        PrevPar = p;
        p = p->Next;
        if (Document) Document->StepProgress(static_cast<int32_t>(WrittenCount));
        if (r) break;
    }
    if (Document) Document->EndProgress();
    Result = static_cast<uint8_t>(r);
    return r;
}

// ======================= reader =======================

TRtTextReader::TRtTextReader() { EscapeChar = '\\'; }

void TRtTextReader::AttachStream(fw::TStream* stream) {
    Input = stream;
    BufCount = BufIndex = 0;
    BufStart = stream ? stream->Position() : 0;
    for (int i = 0; i < 15; ++i) FormatState[i] = 0;
}

int TRtTextReader::ReadByte() {
    if (BufIndex >= BufCount) {
        if (!Input) return -1;
        BufStart = Input->Position();
        BufCount = static_cast<int>(Input->Read(Buffer, sizeof Buffer));
        BufIndex = 0;
        if (BufCount <= 0) { BufCount = 0; return -1; }
    }
    return Buffer[BufIndex++];
}

void TRtTextReader::UnreadByte() {
    if (BufIndex > 0) {
        --BufIndex;
        return;
    }
    // At the start of the buffer the stream has already moved past the whole buffer: the byte
    // before it is read again from the stream, so putting back works at any position.
    if (!Input || BufStart <= 0) return;
    --BufStart;
    Input->SetPosition(BufStart);
    BufCount = BufIndex = 0;
}

int64_t TRtTextReader::ReadPosition() const { return BufStart + BufIndex; }

void TRtTextReader::SyncPosition() {
    if (Input && BufCount > 0) Input->SetPosition(BufStart + BufIndex);
    BufCount = BufIndex = 0;
}

int TRtTextReader::HexByteAt(const char* t) {
    if (!t || !t[0]) return 0;
    int hi = HexDigitValue(uint8_t(t[0]));
    if (hi < 0) hi = 0;
    int lo = t[1] ? HexDigitValue(uint8_t(t[1])) : -1;
    return lo < 0 ? hi * 16 : hi * 16 + lo;
}

void TRtTextReader::SetChunk(TParagraph* par, TLine* chunk) {
    CurPar = par;
    CurLine = chunk ? chunk : TRtRTFText::LastChunk(par);
}

int TRtTextReader::PutChar(int c) {
    if (c == 13 || c == 10 || c <= 0) return 0;
    if (CurLine->Len > CurLine->Capacity - 4) {
        TLine* n = CurLine;
        Document->InsertLineAfter(n, 200);
        CurLine = n;
    }
    CurLine->Chars[CurLine->Len] = static_cast<char>(c);
    if (CurLine->Attrs) CurLine->Attrs[CurLine->Len] = CurrentAttr;
    CurLine->Len++;
    CurLine->Chars[CurLine->Len] = 0;
    ++TotalCount;
    return 0;
}

int TRtTextReader::ReadChar(int c) {
    if (c == 13) {
        NewParagraph();
        return 0;
    }
    if (c == static_cast<uint8_t>(EscapeChar)) return ReadSpecialChar(c);
    if (c == 10) return 0;
    return PutChar(c);
}

void TRtTextReader::NewParagraph() {
    try {
        for (TLine* l = CurPar->FirstLine; l; l = l->Next) {
            int cap = l->Len + 2;
            if (cap & 1) ++cap;
            if (cap < l->Capacity) Document->ResizeLine(l, cap);
        }
        TParagraph* np = CurPar;
        Document->InsertParagraphAfter(np, ChunkCapacity);
        *np = ParTemplate;  // the fields only: the new paragraph keeps its place and chunk
        np->ParAttr = CurrentAttr;
        np->ParNumber = ++ParCounter;
        np->Flags |= parChanged;
        CurPar = np;
        CurLine = np->FirstLine;
    } catch (...) {
        Result = 3;
        throw;
    }
}

int TRtTextReader::BeginParse(fw::TStream* stream, TParagraph*& firstParagraph) {
    Result = 0;
    if (!Header || !Document) throw fw::Exception("Wrong Arguments");
    if (!Input) AttachStream(stream);
    if (!ParToFill) {
        std::unique_ptr<TParagraph> p = Document->NewParagraphAfter(nullptr, ChunkCapacity);
        *p = ParTemplate;  // the fields only
        p->ParNumber = ParCounter;
        Chain = std::move(p);
        CurPar = Chain;
    } else {
        CurPar = ParToFill;
    }
    CurLine = TRtRTFText::LastChunk(CurPar);
    firstParagraph = ParToFill ? ParToFill : CurPar;
    int64_t size = 0;
    try { size = Input->Size() - Input->Position(); } catch (...) {}
    return Document->BeginProgress(static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX)));
}

void TRtTextReader::ReadAll(int step, const std::function<bool(int)>& readOne) {
    try {
        int64_t next = step > 0 ? step : INT64_MAX;
        for (;;) {
            int c = ReadByte();
            if (c < 1) break;
            if (ReadPosition() >= next) {
                Document->StepProgress(static_cast<int32_t>(ReadPosition()));
                next = ReadPosition() + step;
            }
            if (!readOne(c)) break;
        }
    } catch (...) {
        if (Result == 0) Result = 3;
        Document->EndProgress();
        throw;
    }
    SyncPosition();
    Document->EndProgress();
}

int TRtTextReader::Parse(fw::TStream* stream, TParagraph*& firstParagraph) {
    int step = BeginParse(stream, firstParagraph);
    CurPar->Flags |= parChanged;
    ReadAll(step, [this](int c) { return ReadChar(c) == 0; });
    return 0;
}

// ======================= I/O layer =======================

TRtRTFTextIo::TRtRTFTextIo() {
    NumberingField = std::make_unique<TRtNumberingField>();
    NumberingField->Engine = this;
    for (int i = 0; i < 100; ++i) fontMap_[i] = i;
    for (int i = 0; i < 64; ++i) tabMap_[i] = i;
}

TRtRTFTextIo::~TRtRTFTextIo() {
    DropTail();
    NumberingField.reset();
}

void TRtRTFTextIo::DropSelection() {
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        for (TLine* l = p->FirstLine; l; l = l->Next) l->Flags &= ~(linePartlySelected | lineWhollySelected);
    SelStartPar = SelEndPar = nullptr;
    SelStartLine = SelEndLine = nullptr;
    SelStartPos = SelEndPos = 0;
}

void TRtRTFTextIo::Clear() {
    bool q = Quiet;
    Quiet = true;
    TRtRTFText::Clear();
    Quiet = q;
    CurPar = Paragraphs;
    CurLine = Paragraphs->FirstLine;
    CurPos = 0;
    DropSelection();
    WritingAttr = TAttr();
    Paragraphs->SpaceBefore = 0;
    Paragraphs->SpaceAfter = 0;
}

std::string TRtRTFTextIo::GetNumberingText(TParagraph* par) {
    CurrentNumberStyle = nullptr;
    if (!par || (par->NumberStyle == 0 && par->NumberLevel == 0)) return {};
    NumberingField->Engine = this;
    NumberingField->Par = par;
    std::string t = NumberingField->GetFieldText(false);
    CurrentNumberStyle = NumberingField->LastStyle;
    return t;
}

bool TRtRTFTextIo::GetNextChar(TAttr& attr, uint8_t& ch, TParagraph& props) {
    while (CurPar) {
        if (CurLine && CurPos < CurLine->Len) {
            ch = CurLine->Ch(CurPos);
            attr = CurLine->Attrs ? CurLine->Attrs[CurPos] : WritingAttr;
            ++CurPos;
            return true;
        }
        if (CurLine && CurLine->Next) {
            CurLine = CurLine->Next;
            CurPos = 0;
            continue;
        }
        if (!CurPar->Next) return false;
        CurPar = CurPar->Next;
        CurLine = CurPar->FirstLine;
        CurPos = 0;
        props = *CurPar;
        ch = (CurPar->Flags & parPageBreak) ? 12 : 13;
        attr = CurPar->ParAttr;
        return true;
    }
    return false;
}

void TRtRTFTextIo::AddChar(const TAttr& attr, uint8_t ch, const TParagraph& props) {
    TParagraph* last = LastParagraph();
    if (ch == 13 || ch == 12) {
        TParagraph* np = last;
        InsertParagraphAfter(np, 60);
        *np = props;  // the fields only: the new paragraph keeps its place and chunk
        if (props.Flags & parIsCell)
            if (TParObjectTable* src = FindParObjectTable(&props)) {
                TParObjectTable* t = GetParObjectTable(np);
                *t = *src;  // the cell's values: the object keeps its place in the chain
            }
        if (ch == 12) np->Flags |= parPageBreak;
        else np->Flags &= ~parPageBreak;
        TTabSet tabs = 0;
        for (int i = 0; i < 64; ++i)
            if (TabInSet(props.Tabs, i) && tabMap_[i] >= 0 && tabMap_[i] < 64) IncludeTab(tabs, tabMap_[i]);
        np->Tabs = tabs;
        np->Flags |= parChanged;
        return;
    }
    TLine* l = LastChunk(last);
    if (l->Capacity - l->Len < 3) ResizeLine(l, l->Len + 30);
    l->Chars[l->Len] = static_cast<char>(ch);
    if (l->Attrs) {
        TAttr a = attr;
        a.Font = a.Font > 99 ? 0 : static_cast<uint8_t>(fontMap_[a.Font]);
        l->Attrs[l->Len] = a;
    }
    l->Len++;
    l->Chars[l->Len] = 0;
    last->Flags |= parChanged;
}

TRtCustomTextWriter* TRtRTFTextIo::CreateWriter(const std::string& className) {
    if (!IsClassRegistered(className)) throw fw::Exception(RtMessage(56535) + className);
    std::unique_ptr<fw::TPersistent> p(CreateRegisteredClass(className));
    auto* w = dynamic_cast<TRtCustomTextWriter*>(p.get());
    if (!w) throw fw::Exception(RtMessage(56537) + className);
    (void)p.release();  // the caller owns it, as w
    return w;
}

TRtCustomTextReader* TRtRTFTextIo::CreateReader(const std::string& className) {
    if (!IsClassRegistered(className)) throw fw::Exception(RtMessage(56536) + className);
    std::unique_ptr<fw::TPersistent> p(CreateRegisteredClass(className));
    auto* r = dynamic_cast<TRtCustomTextReader*>(p.get());
    if (!r) throw fw::Exception(RtMessage(56537) + className);
    (void)p.release();  // the caller owns it, as r
    return r;
}

std::string TRtRTFTextIo::ChooseWriterClass(const std::string& format, bool useExtension) {
    auto& rw = DefaultReaderWriter();
    if (useExtension && !CurrentFileExt.empty() && fw::SameText(format, "AUTO")) {
        std::string e = fw::UpperCase(CurrentFileExt);
        if (e == ".RTF" || e == ".DOC") return rw.RTFWriter;
        if (e == ".HTM" || e == ".HTML") return rw.HTMLWriter;
        if (e == ".TXT") return rw.TextWriter;
    }
    if (fw::SameText(format, "RTF")) return rw.RTFWriter;
    if (fw::SameText(format, "HTML")) return rw.HTMLWriter;
    if (fw::SameText(format, "ANSI")) return rw.TextWriter;
    if (!format.empty() && !fw::SameText(format, "AUTO")) return format;
    return (memoryFormat_ == TRtMemoryFormat::fmPlainText || IsEmpty()) ? rw.TextWriter : rw.RTFWriter;
}

uint8_t TRtRTFTextIo::RunWriter(fw::TStream& stream, TRtCustomTextWriter* writer, bool selection, TParagraph* sPar,
                                TLine* sLine, int sPos, TParagraph* ePar, TLine* eLine, int ePos) {
    if (auto* w = dynamic_cast<TRtTextWriter*>(writer)) {
        w->WriteBitmapMode = WriteBitmapMode;
        w->OmitProtection = DontCopyProtectedAttribute;
        w->SelectionInOneCell = SelectionInOneCell;
        w->BasePath = HTMLFilePath;
        w->Document = this;
        w->NoTrailingNul = SavingToFile || Header->StoreOptions.Contains(soNoNULLChar);
        w->EmptyText = IsEmpty();
        if (selection) {
            w->StartPar = SelStartPar; w->StartLine = SelStartLine; w->StartPos = SelStartPos;
            w->EndPar = SelEndPar; w->EndLine = SelEndLine; w->EndPos = SelEndPos;
            // a selection made backwards (dragged or extended towards the start) is written
            // from its earlier end
            int32_t sAbs = 0, eAbs = 0, chunkNo = 0, parNo = 0, off = 0;
            PositionInfo(sAbs, chunkNo, parNo, off, SelStartPar, SelStartLine, SelStartPos);
            PositionInfo(eAbs, chunkNo, parNo, off, SelEndPar, SelEndLine, SelEndPos);
            if (eAbs < sAbs) {
                std::swap(w->StartPar, w->EndPar);
                std::swap(w->StartLine, w->EndLine);
                std::swap(w->StartPos, w->EndPos);
            }
        } else {
            w->StartPar = sPar ? sPar : Paragraphs;
            w->StartLine = sPar ? sLine : nullptr;
            w->StartPos = sPar ? sPos : 0;
            w->EndPar = ePar;
            w->EndLine = eLine;
            w->EndPos = ePos;
        }
    }
    int r = writer->Init();
    auto* w = dynamic_cast<TRtTextWriter*>(writer);
    if (r == 0 && w && w->WantsStatistics) {
        std::map<int, int64_t> fonts, sizes;
        for (TParagraph* p = Paragraphs; p; p = p->Next)
            for (TLine* l = p->FirstLine; l; l = l->Next)
                if (l->Attrs)
                    for (int i = 0; i < l->Len; ++i) { ++fonts[l->Attrs[i].Font]; ++sizes[l->Attrs[i].Size]; }
        auto most = [](const std::map<int, int64_t>& m, int def) {
            int best = def;
            int64_t n = -1;
            for (auto& [k, v] : m) if (v > n) { n = v; best = k; }
            return best;
        };
        w->MostFont = static_cast<uint8_t>(most(fonts, 0));
        w->MostSize = static_cast<uint8_t>(most(sizes, 10));
    }
    if (r == 0) r = writer->WriteHeader(&stream);
    if (r == 0) r = writer->WriteBody(&stream);
    if (r == 0) r = writer->WriteFooter(&stream);
    return static_cast<uint8_t>(r);
}

uint8_t TRtRTFTextIo::WriteText(fw::TStream& stream, TRtCustomTextWriter* writer) {
    return RunWriter(stream, writer, false, nullptr, nullptr, 0, nullptr, nullptr, 0);
}

uint8_t TRtRTFTextIo::WriteSelection(fw::TStream& stream, TRtCustomTextWriter* writer) {
    if (!SelStartPar || !SelEndPar) return 0;
    return RunWriter(stream, writer, true, nullptr, nullptr, 0, nullptr, nullptr, 0);
}

void TRtRTFTextIo::SaveToStream(fw::TStream& stream) {
    LastIOResult = 5;
    if (AssignedWriter && !IgnoreAssignedIO) {
        LastIOResult = WriteText(stream, AssignedWriter);
        return;
    }
    std::unique_ptr<TRtCustomTextWriter> w(CreateWriter(ChooseWriterClass(TextSaveFormat, true)));
    LastIOResult = WriteText(stream, w.get());
}

void TRtRTFTextIo::SaveSelectionToStream(fw::TStream& stream) {
    // A selected object without a text selection is written as the range of its character,
    // selected for the write only.
    bool objectRange = false;
    if ((!SelStartPar || !SelEndPar) && SelectedObject)
        for (TParagraph* p = Paragraphs; p && !objectRange; p = p->Next)
            for (TLine* l = p->FirstLine; l && !objectRange && l->Attrs; l = l->Next)
                for (int i = 0; i < l->Len; ++i)
                    if (l->Ch(i) == 1 && l->Attrs[i].Style.Contains(afsIsObject) &&
                        static_cast<uint16_t>(l->Attrs[i].ObjectId) == SelectedObject->Id) {
                        SelStartPar = SelEndPar = p;
                        SelStartLine = SelEndLine = l;
                        SelStartPos = i;
                        SelEndPos = i + 1;
                        objectRange = true;
                        break;
                    }
    struct DropRange {
        TRtRTFTextIo* t;
        bool on;
        ~DropRange() {
            if (on) t->DropSelection();
        }
    } dropRange{this, objectRange};
    LastIOResult = 5;
    if (AssignedWriter && !IgnoreAssignedIO) {
        LastIOResult = WriteSelection(stream, AssignedWriter);
        return;
    }
    std::unique_ptr<TRtCustomTextWriter> w(CreateWriter(ChooseWriterClass(TextSaveFormat, true)));
    LastIOResult = WriteSelection(stream, w.get());
}

void TRtRTFTextIo::SaveRangeToStream(const std::string& format, TParagraph* sPar, TParagraph* ePar, TLine* sLine,
                                     TLine* eLine, int sPos, int ePos, fw::TStream& stream) {
    LastIOResult = 5;
    std::unique_ptr<TRtCustomTextWriter> w(CreateWriter(ChooseWriterClass(format, false)));
    LastIOResult = RunWriter(stream, w.get(), false, sPar, sLine, sPos, ePar, eLine, ePos);
}

std::string TRtRTFTextIo::DetectFormat(fw::TStream& stream) {
    int64_t start = stream.Position();
    struct Restore {
        fw::TStream& s;
        int64_t pos;
        ~Restore() { s.SetPosition(pos); }
    } restore{stream, start};
    uint8_t c = 0;
    for (;;) {
        if (stream.Read(&c, 1) != 1) break;
        if (c == ' ' || c == 10 || c == 13 || c == 9 || c == 8) continue;
        char five[5];
        five[0] = static_cast<char>(c);
        if (stream.Read(five + 1, 4) == 4 && std::memcmp(five, "{\\rtf", 5) == 0) return "RTF";
        break;
    }
    stream.SetPosition(start);
    uint8_t buf[2000];
    int64_t n = stream.Read(buf, sizeof buf);
    bool inTag = false;
    std::string name;
    for (int64_t i = 0; i < n; ++i) {
        uint8_t b = buf[i];
        if (b == 0) break;
        if (!inTag) {
            if (b == '<') { inTag = true; name.clear(); }
            continue;
        }
        if (name.size() >= 9 || b == 13) { inTag = false; continue; }
        if (b == '>') {
            inTag = false;
            static const char* tags[] = {"html", "b", "p", "br", "title", "body", "h1"};
            for (auto* t : tags)
                if (fw::SameText(name, t)) return "HTML";
            continue;
        }
        name += static_cast<char>(b);
    }
    return "ANSI";
}

void TRtRTFTextIo::LoadFromStream(fw::TStream& stream) {
    LastIOResult = 5;
    if (AssignedReader && !IgnoreAssignedIO) {
        ReadFromStream(stream, AssignedReader);
        LastIOResult = AssignedReader->Result;
        return;
    }
    auto& rw = DefaultReaderWriter();
    std::string cls;
    if (!CurrentFileExt.empty() && fw::SameText(TextLoadFormat, "AUTO")) {
        std::string e = fw::UpperCase(CurrentFileExt);
        if (e == ".RTF" || e == ".DOC") cls = rw.RTFReader;
        else if (e == ".HTM" || e == ".HTML") cls = rw.HTMLReader;
        else if (e == ".TXT") cls = rw.TextReader;
    }
    if (cls.empty()) {
        const std::string& f = TextLoadFormat;
        if (fw::SameText(f, "RTF")) cls = rw.RTFReader;
        else if (fw::SameText(f, "HTML")) cls = rw.HTMLReader;
        else if (fw::SameText(f, "ANSI")) cls = rw.TextReader;
        else if (!f.empty() && !fw::SameText(f, "AUTO")) cls = f;
        else {
            std::string d = DetectFormat(stream);
            cls = d == "RTF" ? rw.RTFReader : d == "HTML" ? rw.HTMLReader : rw.TextReader;
        }
    }
    std::unique_ptr<TRtCustomTextReader> reader(CreateReader(cls));
    try {
        ReadFromStream(stream, reader.get());
        LastIOResult = reader->Result;
    } catch (...) {
        LastIOResult = 5;
    }
}

uint8_t TRtRTFTextIo::ReadFromStream(fw::TStream& stream, TRtCustomTextReader* reader) {
    if (!reader) { LastIOResult = 6; return 6; }
    reader->HTMLFilePath = HTMLFilePath;
    reader->HTMLStoreComment = HTMLStoreComment;
    reader->DefaultFont = WritingAttr.Font;
    reader->PasteIntoCell = PasteIntoCell;
    reader->Document = this;
    LastIOResult = 6;
    if (!RichTextDocumentInitialized()) return 6;
    ClearProgress();
    BeginProgress(100);
    StepProgress(50);
    TAttr savedAttr = WritingAttr;
    reader->Header = Header.get();
    reader->CurrentAttr = WritingAttr;
    bool full = IsEmpty() && !InsertOnLoad;
    try {
        if (full) {
            Busy = true;
            Loading = true;
            Header->BeginUpdate();
            if (!ClipboardInsert) {
                Header->Title.clear();
                Header->Subject.clear();
                Header->Comment.clear();
            }
            reader->ParToFill = Paragraphs;
            reader->ParTemplate = *Paragraphs;
            reader->ParCounter = 0;
            reader->ClipboardInsert = ClipboardInsert;
            reader->InsertMode = false;
            TParagraph* first = nullptr;
            auto* ms = dynamic_cast<fw::TMemoryStream*>(&stream);
            if (ms || stream.Size() > 600000) {
                reader->Parse(&stream, first);
            } else {
                fw::TMemoryStream copy;
                int64_t pos = stream.Position();
                stream.SetPosition(0);
                copy.CopyFrom(stream, 0);
                copy.SetPosition(pos);
                reader->Parse(&copy, first);
                stream.SetPosition(copy.Position());
            }
            Header->EndUpdate();
            Loading = false;
            Busy = false;
            if (BeforePasteHandler) {
                bool accept = true;
                BeforePasteHandler(this, accept, Paragraphs);
                if (!accept) Clear();
            }
            Header->UpdatePageMetrics();
            if (OnAfterLoad) OnAfterLoad(this);
            if (KeepCursorAfterLoad) {
                KeepCursorAfterLoad = false;
                CurPar = Paragraphs;
                CurLine = Paragraphs->FirstLine;
                CurPos = 0;
            } else {
                CurPar = LastParagraph();
                CurLine = LastChunk(CurPar);
                CurPos = CurLine->Len;
            }
        } else {
            DeleteSelectedText();
            reader->ParToFill = nullptr;
            reader->ParTemplate = *CurPar;
            reader->ParCounter = CurPar->ParNumber;
            reader->InsertMode = true;
            TParagraph* first = nullptr;
            reader->Parse(&stream, first);
            std::unique_ptr<TParagraph> list = reader->Chain.Take();
            if (list) {
                bool accept = !IsProtectedAt(CurPar, CurLine, CurPos);
                if (accept && BeforePasteHandler) BeforePasteHandler(this, accept, first);
                if (accept) {
                    // Under a mark the insertion is recorded for undo with the mark as its kind:
                    // the paragraph at the cursor whole first, then every paragraph the insertion
                    // added after it (counted, since an empty text is replaced by the new chain).
                    const int atNo = CountParagraphsUpTo(Paragraphs, CurPar);
                    const int countBefore = ParagraphCount();
                    if (InsertMark) SaveUndo(CurPar, 1, InsertMark);
                    TParagraph* p = CurPar;
                    TLine* l = CurLine;
                    int off = CurPos;
                    InsertParagraphList(p, l, std::move(list), off);
                    CurPar = p;
                    CurLine = l;
                    CurPos = off;
                    if (InsertMark) {
                        TParagraph* added = ParagraphAt(atNo + 1);
                        for (int n = ParagraphCount() - countBefore; n > 0 && added; --n, added = added->Next)
                            SaveUndo(added, 8, InsertMark);
                    }
                } else {
                    FreeParagraphList(std::move(list));
                }
            }
        }
    } catch (...) {
        Header->EndUpdate();
        Loading = false;
        Busy = false;
        if (full) Clear();
        LastIOResult = 6;
        EndProgress();
        throw;
    }
    if (memoryFormat_ == TRtMemoryFormat::fmRichText) WritingAttr = savedAttr;
    StepProgress(50);
    CheckTextObjectProperties();
    RenumberParagraphs();
    Changed(1);
    bool cells = false;
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        if (p->Flags & parIsCell) { p->Flags |= parChanged; cells = true; }
    if (cells) Changed(1);
    Reformat();
    EndProgress();
    return reader->Result;
}

namespace {
std::string FolderOf(const std::string& name) {
    auto p = name.find_last_of("/\\");
    return p == std::string::npos ? std::string() : name.substr(0, p + 1);
}
std::string ExtOf(const std::string& name) {
    auto slash = name.find_last_of("/\\");
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return fw::UpperCase(name.substr(dot));
}
}  // namespace

void TRtRTFTextIo::SaveToFile(const std::string& fileName) {
    bool setPath = HTMLFilePath.empty();
    struct Reset {
        TRtRTFTextIo* t;
        bool setPath;
        ~Reset() {
            t->CurrentFileExt.clear();
            t->SavingToFile = false;
            t->SaveFileName.clear();
            if (setPath) t->HTMLFilePath.clear();
        }
    } reset{this, setPath};
    CurrentFileExt = ExtOf(fileName);
    if (setPath) HTMLFilePath = FolderOf(fileName);
    SavingToFile = true;
    SaveFileName = fileName;
    // The new text goes to a temporary file that replaces the old one only when complete.
    fw::TAtomicFileWriter out(fileName);
    SaveToStream(out);
    if (LastIOResult != 0) {
        out.Abandon();
        return;
    }
    out.Commit();
}

void TRtRTFTextIo::LoadFromFile(const std::string& fileName) {
    bool setPath = HTMLFilePath.empty();
    struct Reset {
        TRtRTFTextIo* t;
        bool setPath;
        ~Reset() {
            t->CurrentFileExt.clear();
            if (setPath) t->HTMLFilePath.clear();
        }
    } reset{this, setPath};
    fw::TFileStream in(fileName, fw::fmOpenRead);
    CurrentFileExt = ExtOf(fileName);
    if (setPath) HTMLFilePath = FolderOf(fileName);
    LastLoadFolder = FolderOf(fileName);
    LoadFromStream(in);
}

void TRtRTFTextIo::WriteRTF(fw::TStream& stream) {
    const std::string& cls = DefaultReaderWriter().RTFWriter;
    if (!IsClassRegistered(cls)) return;
    std::unique_ptr<TRtCustomTextWriter> w(CreateWriter(cls));
    bool saved = SavingToFile;
    SavingToFile = true;  // no closing NUL inside the property
    LastIOResult = WriteText(stream, w.get());
    SavingToFile = saved;
    uint8_t z[4] = {0, 0, 0, 0};
    stream.WriteBuffer(z, 4);
}

void TRtRTFTextIo::LoadRTFFromStream(fw::TStream& stream) {
    const std::string& cls = DefaultReaderWriter().RTFReader;
    if (!IsClassRegistered(cls)) return;
    Clear();
    std::unique_ptr<TRtCustomTextReader> r(CreateReader(cls));
    r->LoadingFormData = true;
    try {
        ReadFromStream(stream, r.get());
        LastIOResult = r->Result;
    } catch (...) {
        Clear();
        throw;
    }
}

std::string TRtRTFTextIo::SaveToString(const std::string& format) {
    fw::TMemoryStream ms;
    std::string saved = TextSaveFormat;
    TextSaveFormat = format;
    try {
        SaveToStream(ms);
    } catch (...) {
        TextSaveFormat = saved;
        throw;
    }
    TextSaveFormat = saved;
    return ms.DataString();
}

void TRtRTFTextIo::LoadFromString(const std::string& bytes, const std::string& format) {
    Clear();
    fw::TMemoryStream ms(bytes);
    std::string saved = TextLoadFormat;
    TextLoadFormat = format;
    try {
        LoadFromStream(ms);
    } catch (...) {
        TextLoadFormat = saved;
        throw;
    }
    TextLoadFormat = saved;
}

// ---- copying between documents ----

void TRtRTFTextIo::AppendParagraphsFrom(const TRtRTFTextIo* src, TParagraph* first, TLine* onlyChunk) {
    copySource_ = src;
    for (int i = 0; i < 100; ++i) fontMap_[i] = i;
    for (int i = 0; i < 64; ++i) tabMap_[i] = i;
    if (src) {
        for (int i = 0; i < 100; ++i)
            if (!src->Header->FontNames[i].empty()) fontMap_[i] = Header->AddFontName(src->Header->FontNames[i]);
        for (int i = 0; i < 64; ++i) {
            tabMap_[i] = -1;
            if (src->Header->TabPos[i] != 0) {
                int32_t pos = src->Header->TabPos[i];
                int idx = Header->FindTabStop(pos, src->Header->TabKind[i]);
                if (idx < 0) {
                    bool saved = Header->RoundTabs;
                    Header->RoundTabs = false;
                    idx = Header->AddTabStop(src->Header->TabPos[i], src->Header->TabKind[i]);
                    Header->RoundTabs = saved;
                }
                tabMap_[i] = idx;
            }
        }
    }
    // The paragraphs are appended one after the other: the last paragraph and, where objects
    // are anchored to paragraphs by number, the numbers of the source paragraph and of its
    // copy are carried from one paragraph to the next instead of being counted from the top.
    TParagraph* last = LastParagraph();
    bool anchored = false;
    if (src)
        for (const auto& so : src->TextObjects()) anchored = anchored || so->Anchor == 1;
    int spNo = 0, tpNo = 0;
    bool firstInBody = false;
    if (anchored) {
        spNo = src->CountParagraphsUpTo(src->Paragraphs, first);
        const TParagraph* head = first;
        while (head && head->Prev) head = head->Prev;
        firstInBody = head == src->Paragraphs.get();
        tpNo = CountParagraphsUpTo(Paragraphs, last);
    }
    for (TParagraph* sp = first; sp; sp = sp->Next) {
        TParagraph* tp = last;
        bool reuse = IsEmpty() && tp == Paragraphs && ParagraphLength(0) == 0 && sp == first;
        int len = 0;
        if (onlyChunk) len = onlyChunk->Len;
        else len = ParLength(sp);
        if (!reuse) {
            InsertParagraphAfter(tp, std::min(len, 500));
            ++tpNo;
        }
        last = tp;
        TLine* fl = tp->FirstLine;
        const int32_t parNumber = tp->ParNumber;
        *tp = *sp;  // the fields only: tp keeps its place and chunks
        tp->ParNumber = parNumber;
        FreeParObjects(tp);  // it starts without objects: the source's cell data follows
        tp->Flags |= parChanged;
        if (TParObjectTable* t = FindParObjectTable(sp)) {
            TParObjectTable* n = GetParObjectTable(tp);
            *n = *t;  // the cell's values: the object keeps its place in the chain
        }
        if (sp->NumberStyle != 0 && src) {
            const TRtNumberStyleRec* r = src->NumberStyles.FindByNumber(sp->NumberStyle);
            tp->NumberStyle = r ? static_cast<uint8_t>(NumberStyles.FindOrAddStyle(*r)) : 0;
        }
        TTabSet tabs = 0;
        for (int i = 0; i < 64; ++i)
            if (TabInSet(sp->Tabs, i) && tabMap_[i] >= 0 && tabMap_[i] < 64) IncludeTab(tabs, tabMap_[i]);
        tp->Tabs = tabs;
        // text
        TLine* dst = fl;
        if (dst->Capacity < std::min(len, 500) + 2) ResizeLine(dst, std::min(len, 500) + 4);
        dst->Len = 0;
        for (TLine* sl = onlyChunk ? onlyChunk : sp->FirstLine; sl; sl = onlyChunk ? nullptr : sl->Next.get()) {
            for (int i = 0; i < sl->Len; ++i) {
                if (dst->Len >= dst->Capacity - 2) {
                    TLine* n = dst;
                    InsertLineAfter(n, 100);
                    dst = n;
                }
                uint8_t c = sl->Ch(i);
                TAttr a = sl->Attrs ? sl->Attrs[i] : WritingAttr;
                a.Font = a.Font >= 100 ? 0 : static_cast<uint8_t>(fontMap_[a.Font]);
                if (src && (a.Style.Contains(afsIsFootnote))) {
                    if (TRtFootnote* f = src->FindFootnote(a.ObjectId)) {
                        TRtFootnote* nf = AddFootnote(f->Kind, f->Number, f->Text);
                        nf->AltText = f->AltText;
                        nf->Flag = f->Flag;
                        a.ObjectId = static_cast<int16_t>(nf->Id);
                    } else {
                        a.Style.Exclude(afsIsFootnote);
                    }
                }
                if (src && (a.Style.Contains(afsIsObject)) && c == 1) {
                    TTextObj* so = src->FindTextObject(a.ObjectId);
                    auto* obj = so ? dynamic_cast<TRtObject*>(so->Object) : nullptr;
                    TRtObject* copy = obj ? obj->Clone(nullptr) : nullptr;
                    if (copy) {
                        TTextObj* r = AddTextObject(copy);
                        r->Width = so->Width;
                        r->Height = so->Height;
                        r->SetText(so->GetText());
                        a.ObjectId = static_cast<int16_t>(r->Id);
                    } else {
                        a.Style.Exclude(afsIsObject);
                    }
                }
                if (src && (a.Style.Contains(afsBookmark))) {
                    std::string n = src->Bookmarks.NameOfNumber(a.ObjectId);
                    int32_t no = Bookmarks.NumberOfName(n);
                    if (no == 0 && !n.empty()) no = Bookmarks.Add(n, nullptr);
                    a.ObjectId = static_cast<int16_t>(no);
                }
                if (src && (a.Style.Contains(afsIsInsertpoint))) {
                    std::string n = src->InsertPoints.NameOfNumber(a.ObjectId);
                    int32_t no = InsertPoints.NumberOfName(n);
                    if (no == 0 && !n.empty()) no = InsertPoints.Add(n, nullptr);
                    a.ObjectId = static_cast<int16_t>(no);
                }
                dst->Chars[dst->Len] = static_cast<char>(c);
                if (dst->Attrs) dst->Attrs[dst->Len] = a;
                dst->Len++;
                dst->Chars[dst->Len] = 0;
            }
        }
        if (dst->Attrs) dst->Attrs[dst->Len] = tp->ParAttr;
        if (anchored) {
            for (const auto& so : src->TextObjects()) {
                if (so->Anchor != 1 || so->Paragraph != spNo) continue;
                auto* obj = dynamic_cast<TRtObject*>(so->Object);
                TRtObject* copy = obj ? obj->Clone(nullptr) : nullptr;
                if (!copy) continue;
                TTextObj* r = AddTextObject(copy);
                r->Anchor = 1;
                r->Paragraph = tpNo;
                r->RelX = so->RelX;
                r->RelY = so->RelY;
                r->Wrap = so->Wrap;
                r->Width = so->Width;
                r->Height = so->Height;
            }
        }
        if (onlyChunk) {
            if (onlyChunk->Next) tp->Flags |= parJustifyLastLine;
            break;
        }
        // a paragraph outside the source's body counts as past its end, every one alike
        if (firstInBody) ++spNo;
    }
    CheckTextObjectProperties();
    copySource_ = nullptr;
}

void TRtRTFTextIo::Assign(const TRtRTFTextIo& source) {
    if (&source == this) return;
    Clear();
    bool q = Quiet;
    Quiet = true;
    Copying = true;
    if (!(Header->LoadOptions.Contains(loIgnorePageSize))) Header->Assign(*source.Header);
    InsertPoints.Assign(source.InsertPoints);
    Bookmarks.Assign(source.Bookmarks);
    Header->UpdateTabMetrics();
    AppendParagraphsFrom(&source, source.layer_ == 0 ? source.Paragraphs.get() : source.body_.get(), nullptr);
    if (!(Header->LoadOptions.Contains(loIgnoreHeaderFooter))) {
        for (int i = 0; i < source.HeaderFooterCount(); ++i) {
            TRtSpecialTextProperty* s = source.GetHeaderFooter(i);
            if (s->IsEmpty()) continue;
            TRtSpecialTextProperty* t = AddHeaderFooter();
            t->Kind = s->Kind;
            t->Range = s->Range;
            t->SetLocked(true);
            AppendParagraphsFrom(&source, s->Paragraphs, nullptr);
            t->SetLocked(false);
        }
    }
    CurPar = LastParagraph();
    CurLine = LastChunk(CurPar);
    CurPos = CurLine->Len;
    if (source.Paragraphs) Paragraphs->ParAttr = source.Paragraphs->ParAttr;
    UpdatePageArea(0);
    Changed(1);
    Copying = false;
    Quiet = q;
    RenumberParagraphs();
}

void TRtRTFTextIo::CopyRangeTo(int kind, int range, TRtRTFTextIo& target) const {
    target.Clear();
    target.Header->Assign(*Header);
    const TParagraph* chain = nullptr;
    if (kind < 0) {
        chain = layer_ == 0 ? Paragraphs.get() : body_.get();
    } else if (TRtSpecialTextProperty* s = FindHeaderFooterExact(range, kind)) {
        chain = s->Paragraphs;
    }
    if (chain) target.AppendParagraphsFrom(this, const_cast<TParagraph*>(chain), nullptr);
    target.CurPar = target.Paragraphs;
    target.CurLine = target.Paragraphs->FirstLine;
    target.CurPos = 0;
    target.RenumberParagraphs();
}

void TRtRTFTextIo::MergeFrom(int kind, int range, const TRtRTFTextIo* source) {
    if (kind < 0) {
        Clear();
        if (source) AppendParagraphsFrom(source, source->Paragraphs, nullptr);
        RenumberParagraphs();
        return;
    }
    TRtSpecialTextProperty* s = HeaderFooterFor(range, kind);
    s->FreeParagraphs();
    if (!source || source->IsEmpty()) {
        RemoveHeaderFooter(s);  // no text: the header or footer goes away
        return;
    }
    s->SetLocked(true);
    try {
        AppendParagraphsFrom(source, source->Paragraphs, nullptr);
    } catch (...) {
        s->SetLocked(false);
        throw;
    }
    s->SetLocked(false);
}

void TRtRTFTextIo::SaveParagraphsToStream(int kind, int range, fw::TStream& stream) const {
    TRtRTFTextIo temp;
    temp.TextSaveFormat = TextSaveFormat;
    CopyRangeTo(kind, range, temp);
    temp.SaveToStream(stream);
}

void TRtRTFTextIo::InsertStreamAt(int kind, int range, fw::TStream& stream) {
    TRtRTFTextIo temp;
    temp.TextLoadFormat = TextLoadFormat;
    temp.LoadFromStream(stream);
    MergeFrom(kind, range, &temp);
}

// ---- registration ----
void RegisterTextReaderWriterClasses() {
    RegisterClassOnce<TRtTextWriter>("TRtTextWriter");
    RegisterClassOnce<TRtTextReader>("TRtTextReader");
}

}  // namespace richtext
