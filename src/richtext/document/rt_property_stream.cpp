#include "richtext/document/rt_property_stream.h"

#include "richtext/document/rt_defs.h"

namespace richtext {

namespace {
void WriteShort(fw::TStream& s, const std::string& v) {
    std::string t = v.substr(0, 255);
    s.WriteByte(static_cast<uint8_t>(t.size()));
    s.WriteString(t);
}

void WriteLE(fw::TStream& s, uint64_t v, int bytes) {
    uint8_t b[8];
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    s.WriteBuffer(b, bytes);
}

uint64_t ReadLE(fw::TStream& s, int bytes) {
    uint8_t b[8] = {};
    s.ReadBuffer(b, bytes);
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(b[i]) << (8 * i);
    return v;
}

std::string ReadShort(fw::TStream& s) {
    uint8_t n = s.ReadByte();
    std::string v(n, '\0');
    if (n) s.ReadBuffer(v.data(), n);
    return v;
}

void WriteInteger(fw::TStream& s, int64_t v) {
    if (v >= -128 && v <= 127) { s.WriteByte(vaInt8); WriteLE(s, static_cast<uint64_t>(v), 1); }
    else if (v >= -32768 && v <= 32767) { s.WriteByte(vaInt16); WriteLE(s, static_cast<uint64_t>(v), 2); }
    else if (v >= INT32_MIN && v <= INT32_MAX) { s.WriteByte(vaInt32); WriteLE(s, static_cast<uint64_t>(v), 4); }
    else { s.WriteByte(vaInt64); WriteLE(s, static_cast<uint64_t>(v), 8); }
}

void WriteStringValue(fw::TStream& s, const std::string& v) {
    if (v.size() <= 255) { s.WriteByte(vaString); WriteShort(s, v); }
    else { s.WriteByte(vaLString); WriteLE(s, v.size(), 4); s.WriteString(v); }
}

// Bounded so that a damaged stream cannot ask for huge buffers.
constexpr uint32_t kMaxLongString = 16u * 1024u * 1024u;

struct Value {
    uint8_t Type = vaNull;
    int64_t Int = 0;
    std::string Str;
};

void SkipValue(fw::TStream& s, uint8_t type, int depth);

Value ReadValue(fw::TStream& s, int depth) {
    Value v;
    v.Type = s.ReadByte();
    switch (v.Type) {
    case vaInt8: v.Int = static_cast<int8_t>(ReadLE(s, 1)); break;
    case vaInt16: v.Int = static_cast<int16_t>(ReadLE(s, 2)); break;
    case vaInt32: v.Int = static_cast<int32_t>(ReadLE(s, 4)); break;
    case vaInt64: v.Int = static_cast<int64_t>(ReadLE(s, 8)); break;
    case vaString: case vaIdent: v.Str = ReadShort(s); break;
    case vaLString: case vaUTF8String: {
        uint32_t n = static_cast<uint32_t>(ReadLE(s, 4));
        if (n > kMaxLongString) throw EPropertyStreamError("Invalid property value");
        v.Str.assign(n, '\0');
        if (n) s.ReadBuffer(v.Str.data(), n);
        break;
    }
    case vaFalse: v.Int = 0; break;
    case vaTrue: v.Int = 1; break;
    case vaNull: case vaNil: break;
    default: SkipValue(s, v.Type, depth); break;
    }
    return v;
}

void SkipValue(fw::TStream& s, uint8_t type, int depth) {
    if (depth > 32) throw EPropertyStreamError("Invalid property value");
    switch (type) {
    case vaExtended: s.Seek(10, fw::TSeekOrigin::soCurrent); break;
    case vaSingle: s.Seek(4, fw::TSeekOrigin::soCurrent); break;
    case vaCurrency: case vaDate: s.Seek(8, fw::TSeekOrigin::soCurrent); break;
    case vaBinary: {
        uint32_t n = static_cast<uint32_t>(ReadLE(s, 4));
        if (n > kMaxLongString) throw EPropertyStreamError("Invalid property value");
        s.Seek(n, fw::TSeekOrigin::soCurrent);
        break;
    }
    case vaWString: {
        uint32_t n = static_cast<uint32_t>(ReadLE(s, 4));
        if (n > kMaxLongString) throw EPropertyStreamError("Invalid property value");
        s.Seek(int64_t(n) * 2, fw::TSeekOrigin::soCurrent);
        break;
    }
    case vaSet:
        while (!ReadShort(s).empty()) {}
        break;
    case vaList:
        for (;;) {
            uint8_t t = s.ReadByte();
            if (t == vaNull) break;
            s.Seek(-1, fw::TSeekOrigin::soCurrent);
            ReadValue(s, depth + 1);
        }
        break;
    case vaCollection:
        for (;;) {
            uint8_t t = s.ReadByte();
            if (t == vaNull) break;
            if (t == vaInt8 || t == vaInt16 || t == vaInt32) {  // an item index
                s.Seek(-1, fw::TSeekOrigin::soCurrent);
                ReadValue(s, depth + 1);
                t = s.ReadByte();
            }
            if (t != vaList) throw EPropertyStreamError("Invalid property value");
            for (;;) {  // item properties
                std::string n = ReadShort(s);
                if (n.empty()) break;
                ReadValue(s, depth + 1);
            }
        }
        break;
    default: throw EPropertyStreamError("Invalid property value");
    }
}
}  // namespace

void WriteComponentBlock(fw::TStream& s, const std::string& className, const std::string& name,
                         const std::vector<TStreamProp>& props) {
    s.WriteString("TPF0");
    WriteShort(s, className);
    WriteShort(s, name);
    for (const auto& p : props) {
        switch (p.Kind) {
        case TPropKind::Integer: {
            int64_t v = p.GetInt();
            if (v == p.DefaultInt) break;
            WriteShort(s, p.Name);
            WriteInteger(s, v);
            break;
        }
        case TPropKind::Boolean: {
            int64_t v = p.GetInt() ? 1 : 0;
            if (v == p.DefaultInt) break;
            WriteShort(s, p.Name);
            s.WriteByte(v ? vaTrue : vaFalse);
            break;
        }
        case TPropKind::Ident: {
            int64_t v = p.GetInt();
            if (v == p.DefaultInt || v < 0 || v >= static_cast<int64_t>(p.Idents.size())) break;
            WriteShort(s, p.Name);
            s.WriteByte(vaIdent);
            WriteShort(s, p.Idents[static_cast<size_t>(v)]);
            break;
        }
        case TPropKind::String: {
            std::string v = p.GetStr();
            if (v.empty()) break;
            WriteShort(s, p.Name);
            WriteStringValue(s, v);
            break;
        }
        }
    }
    s.WriteByte(0);  // end of properties
    s.WriteByte(0);  // end of child components
}

TComponentBlockInfo ReadComponentBlock(fw::TStream& s, const std::vector<TStreamProp>& props,
                                       const std::function<void(const std::string&, bool&)>& onError) {
    char sig[4];
    s.ReadBuffer(sig, 4);
    if (std::string(sig, 4) != "TPF0") throw EPropertyStreamError("Invalid stream format");
    TComponentBlockInfo info;
    uint8_t first = s.ReadByte();
    if ((first & 0xF0) == 0xF0) {  // filer flags prefix
        if (first & 0x02) ReadValue(s, 0);  // child position
        info.ClassName = ReadShort(s);
    } else {
        s.Seek(-1, fw::TSeekOrigin::soCurrent);
        info.ClassName = ReadShort(s);
    }
    info.Name = ReadShort(s);
    for (;;) {
        std::string name = ReadShort(s);
        if (name.empty()) break;
        Value v = ReadValue(s, 0);
        const TStreamProp* prop = nullptr;
        for (const auto& p : props)
            if (SameTextAscii(p.Name, name)) prop = &p;
        bool ok = false;
        if (prop) {
            switch (prop->Kind) {
            case TPropKind::Integer:
                if (v.Type == vaInt8 || v.Type == vaInt16 || v.Type == vaInt32 || v.Type == vaInt64) {
                    prop->SetInt(v.Int);
                    ok = true;
                }
                break;
            case TPropKind::Boolean:
                if (v.Type == vaTrue || v.Type == vaFalse) { prop->SetInt(v.Int); ok = true; }
                break;
            case TPropKind::Ident:
                if (v.Type == vaIdent)
                    for (size_t i = 0; i < prop->Idents.size(); ++i)
                        if (SameTextAscii(prop->Idents[i], v.Str)) { prop->SetInt(static_cast<int64_t>(i)); ok = true; }
                break;
            case TPropKind::String:
                if (v.Type == vaString || v.Type == vaLString || v.Type == vaUTF8String) { prop->SetStr(v.Str); ok = true; }
                break;
            }
        }
        if (!ok) {
            bool handled = false;
            if (onError) onError(name, handled);
            if (!handled) throw EPropertyStreamError("Error reading " + info.Name + "." + name);
        }
    }
    // child components are not used by embedded objects; the list end follows
    uint8_t end = s.ReadByte();
    if (end != 0) throw EPropertyStreamError("Invalid stream format");
    return info;
}

}  // namespace richtext
