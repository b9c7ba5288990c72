#include "framework/core/component_stream.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "framework/core/pascal.h"
#include "framework/core/text_codec.h"

namespace fw {

namespace {

constexpr const char* kInvalidFormat = "Invalid stream format";
constexpr const char* kInvalidValue = "Invalid property value";
// Deeper nesting than any real form or object has; guards the recursion against damaged input.
constexpr int kMaxDepth = 64;

struct TTableEntry {
    std::type_index Base = std::type_index(typeid(void));
    std::vector<TPropInfo> Properties;
    TDefinePropertiesProc Define;
    TIsInstanceProc IsInstance;
};

struct TTableRegistry {
    std::mutex Lock;
    std::map<std::type_index, TTableEntry> Tables;
    // Types without a table of their own, resolved to the table they use (void: none).
    std::map<std::type_index, std::type_index> Inherited;
};

TTableRegistry& Tables() {
    static TTableRegistry* registry = [] {
        auto* r = new TTableRegistry;
        // TComponent publishes Tag (default 0); its Name travels in the component header.
        TTableEntry component;
        component.Properties.push_back(IntegerProperty<TComponent>(
            "Tag", [](const TComponent& c) { return c.Tag(); }, [](TComponent& c, int32_t v) { c.SetTag(v); }, 0));
        component.IsInstance = [](const TPersistent& o) { return dynamic_cast<const TComponent*>(&o) != nullptr; };
        r->Tables.emplace(std::type_index(typeid(TComponent)), std::move(component));
        return r;
    }();
    return *registry;
}

// Number of tables from type up its base chain (registry locked).
size_t ChainLength(const TTableRegistry& r, std::type_index type) {
    size_t n = 0;
    for (auto it = r.Tables.find(type); it != r.Tables.end() && n < 64; ++n) {
        if (it->second.Base == std::type_index(typeid(void))) return n + 1;
        it = r.Tables.find(it->second.Base);
    }
    return n;
}

// The table an object of a type without its own uses: among the registered classes the
// object is an instance of, the one with the longest chain of bases, that is the nearest
// ancestor (registry locked).
std::map<std::type_index, TTableEntry>::const_iterator NearestAncestor(TTableRegistry& r,
                                                                       const TPersistent& instance) {
    const std::type_index type(typeid(instance));
    if (auto known = r.Inherited.find(type); known != r.Inherited.end()) return r.Tables.find(known->second);
    auto best = r.Tables.cend();
    size_t bestLength = 0;
    for (auto it = r.Tables.cbegin(); it != r.Tables.cend(); ++it) {
        if (!it->second.IsInstance || !it->second.IsInstance(instance)) continue;
        size_t length = ChainLength(r, it->first);
        if (length > bestLength) {
            best = it;
            bestLength = length;
        }
    }
    r.Inherited.emplace(type, best == r.Tables.cend() ? std::type_index(typeid(void)) : best->first);
    return best;
}

// The table chain of instance, most derived first.
std::vector<const TTableEntry*> Chain(const TPersistent& instance) {
    TTableRegistry& r = Tables();
    std::lock_guard<std::mutex> guard(r.Lock);
    std::vector<const TTableEntry*> chain;
    std::map<std::type_index, TTableEntry>::const_iterator it = r.Tables.find(std::type_index(typeid(instance)));
    if (it == r.Tables.end()) it = NearestAncestor(r, instance);
    while (it != r.Tables.end() && chain.size() < 64) {
        chain.push_back(&it->second);
        if (it->second.Base == std::type_index(typeid(void))) break;
        it = r.Tables.find(it->second.Base);
    }
    return chain;
}

template <class T>
void PutLE(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

template <class T>
T GetLE(const uint8_t* p) {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return static_cast<T>(v);
}

int FindName(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], name)) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- tables

void RegisterPropertyTable(std::type_index type, std::type_index base, std::vector<TPropInfo> properties,
                           TDefinePropertiesProc defineProperties, TIsInstanceProc isInstance) {
    TTableRegistry& r = Tables();
    std::lock_guard<std::mutex> guard(r.Lock);
    TTableEntry& e = r.Tables[type];
    e.Base = base;
    e.Properties = std::move(properties);
    e.Define = std::move(defineProperties);
    e.IsInstance = std::move(isInstance);
    r.Inherited.clear();  // a new table may be nearer for types resolved before
}

std::vector<const TPropInfo*> GetPropList(const TPersistent& instance) {
    std::vector<const TTableEntry*> chain = Chain(instance);
    std::vector<const TPropInfo*> props;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const TPropInfo& p : (*it)->Properties) props.push_back(&p);
    return props;
}

const TPropInfo* GetPropInfo(const TPersistent& instance, const std::string& name) {
    // A derived class's property hides a base class's of the same name.
    std::vector<const TTableEntry*> chain = Chain(instance);
    for (const TTableEntry* e : chain)
        for (const TPropInfo& p : e->Properties)
            if (SameText(p.Name, name)) return &p;
    return nullptr;
}

std::vector<TDefinePropertiesProc> GetDefineProperties(const TPersistent& instance) {
    std::vector<const TTableEntry*> chain = Chain(instance);
    std::vector<TDefinePropertiesProc> procs;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->Define) procs.push_back((*it)->Define);
    return procs;
}

TPropInfo CollectionProperty(std::string name, TCollectionAccess access) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkCollection;
    p.Collection = std::move(access);
    return p;
}

// ---------------------------------------------------------------- extended reals

void ExtendedToBytes(long double value, uint8_t out[10]) {
    uint16_t signExp = 0;
    uint64_t mantissa = 0;
    if (std::signbit(value)) signExp = 0x8000;
    if (std::isnan(value)) {
        signExp |= 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        signExp |= 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e = 0;
        long double m = std::frexp(std::fabs(value), &e);  // 0.5 <= m < 1
        int biased = e - 1 + 16383;
        if (biased <= 0) {
            // Too small for a normal extended: stored as a denormal.
            m = std::ldexp(m, biased - 1);
            biased = 0;
        }
        if (biased >= 0x7FFF) {
            signExp |= 0x7FFF;
            mantissa = 0x8000000000000000ull;
        } else {
            signExp |= static_cast<uint16_t>(biased);
            mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
        }
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>((mantissa >> (8 * i)) & 0xFF);
    out[8] = static_cast<uint8_t>(signExp & 0xFF);
    out[9] = static_cast<uint8_t>(signExp >> 8);
}

long double BytesToExtended(const uint8_t in[10]) {
    uint64_t mantissa = GetLE<uint64_t>(in);
    uint16_t signExp = static_cast<uint16_t>(in[8] | (in[9] << 8));
    bool negative = (signExp & 0x8000) != 0;
    int exponent = signExp & 0x7FFF;
    long double r;
    if (exponent == 0x7FFF) {
        r = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                 : std::numeric_limits<long double>::quiet_NaN();
    } else if (exponent == 0) {
        r = std::ldexp(static_cast<long double>(mantissa), -16382 - 63);
    } else {
        r = std::ldexp(static_cast<long double>(mantissa), exponent - 16383 - 63);
    }
    return negative ? -r : r;
}

// ---------------------------------------------------------------- TWriter

TWriter::TWriter(TStream& stream) : stream_(stream) {}
TWriter::~TWriter() = default;

void TWriter::WriteBuffer(const void* data, size_t size) { stream_.WriteBuffer(data, static_cast<int64_t>(size)); }

void TWriter::WriteSignature() { WriteBuffer("TPF0", 4); }

void TWriter::WriteValue(TValueType value) { stream_.WriteByte(static_cast<uint8_t>(value)); }

void TWriter::WriteStr(const std::string& s) {
    size_t n = std::min<size_t>(s.size(), 255);
    stream_.WriteByte(static_cast<uint8_t>(n));
    WriteBuffer(s.data(), n);
}

void TWriter::WritePrefix(uint8_t flags, int32_t childPos) {
    if (flags == 0) return;
    stream_.WriteByte(static_cast<uint8_t>(0xF0 | (flags & 0x0F)));
    if (flags & ffChildPos) WriteInteger(childPos);
}

void TWriter::WriteInteger(int64_t value) {
    std::string b;
    if (value >= -128 && value <= 127) {
        WriteValue(TValueType::vaInt8);
        PutLE<int8_t>(b, static_cast<int8_t>(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(TValueType::vaInt16);
        PutLE<int16_t>(b, static_cast<int16_t>(value));
    } else if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        WriteValue(TValueType::vaInt32);
        PutLE<int32_t>(b, static_cast<int32_t>(value));
    } else {
        WriteValue(TValueType::vaInt64);
        PutLE<int64_t>(b, value);
    }
    WriteBuffer(b.data(), b.size());
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse); }

void TWriter::WriteChar(char c) { WriteString(std::string(1, c)); }

void TWriter::WriteString(const std::string& s) {
    if (s.size() <= 255) {
        WriteValue(TValueType::vaString);
        WriteStr(s);
    } else {
        WriteValue(TValueType::vaLString);
        std::string b;
        PutLE<int32_t>(b, static_cast<int32_t>(s.size()));
        WriteBuffer(b.data(), b.size());
        WriteBuffer(s.data(), s.size());
    }
}

void TWriter::WriteWideString(const std::u16string& s) {
    WriteValue(TValueType::vaWString);
    std::string b;
    PutLE<int32_t>(b, static_cast<int32_t>(s.size()));
    for (char16_t c : s) PutLE<uint16_t>(b, static_cast<uint16_t>(c));
    WriteBuffer(b.data(), b.size());
}

void TWriter::WriteIdent(const std::string& ident) {
    if (SameText(ident, "False")) {
        WriteValue(TValueType::vaFalse);
    } else if (SameText(ident, "True")) {
        WriteValue(TValueType::vaTrue);
    } else if (SameText(ident, "Null")) {
        WriteValue(TValueType::vaNull);
    } else if (SameText(ident, "nil")) {
        WriteValue(TValueType::vaNil);
    } else {
        WriteValue(TValueType::vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteFloat(long double value) {
    WriteValue(TValueType::vaExtended);
    uint8_t b[10];
    ExtendedToBytes(value, b);
    WriteBuffer(b, 10);
}

void TWriter::WriteSingle(float value) {
    WriteValue(TValueType::vaSingle);
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    std::string b;
    PutLE<uint32_t>(b, bits);
    WriteBuffer(b.data(), b.size());
}

void TWriter::WriteDouble(double value) { WriteFloat(value); }

void TWriter::WriteCurrency(long double value) {
    WriteValue(TValueType::vaCurrency);
    std::string b;
    PutLE<int64_t>(b, static_cast<int64_t>(std::llround(value * 10000.0L)));
    WriteBuffer(b.data(), b.size());
}

void TWriter::WriteDate(double value) {
    WriteValue(TValueType::vaDate);
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    std::string b;
    PutLE<uint64_t>(b, bits);
    WriteBuffer(b.data(), b.size());
}

void TWriter::WriteSet(uint32_t bits, const std::vector<std::string>& elementNames) {
    WriteValue(TValueType::vaSet);
    for (size_t i = 0; i < elementNames.size() && i < 32; ++i)
        if (bits & (1u << i)) WriteStr(elementNames[i]);
    WriteStr("");
}

void TWriter::WriteBinary(const std::string& bytes) {
    WriteValue(TValueType::vaBinary);
    std::string b;
    PutLE<int32_t>(b, static_cast<int32_t>(bytes.size()));
    WriteBuffer(b.data(), b.size());
    WriteBuffer(bytes.data(), bytes.size());
}

void TWriter::WritePropName(const std::string& name) { WriteStr(prefix_ + name); }

void TWriter::WriteRootComponent(TPersistent& root, const std::string& className, const std::string& name) {
    WriteSignature();
    std::string n = name;
    if (n.empty())
        if (auto* c = dynamic_cast<TComponent*>(&root)) n = c->Name();
    WriteComponent(root, className.empty() ? root.ClassName() : className, n);
}

void TWriter::WriteComponent(TPersistent& instance, const std::string& className, const std::string& name,
                             const std::vector<TPersistent*>& children) {
    WriteStr(className);
    WriteStr(name);
    std::string savedPrefix = prefix_;
    prefix_.clear();
    WriteProperties(instance);
    prefix_ = savedPrefix;
    WriteListEnd();
    for (TPersistent* child : children) {
        if (!child) continue;
        std::string childName;
        if (auto* c = dynamic_cast<TComponent*>(child)) childName = c->Name();
        WriteComponent(*child, child->ClassName(), childName);
    }
    WriteListEnd();
}

void TWriter::WriteProperties(TPersistent& instance) {
    if (++depth_ > kMaxDepth) {
        --depth_;
        throw EWriteError("Objects nest too deeply to be written");
    }
    try {
        for (const TPropInfo* p : GetPropList(instance)) WriteProperty(instance, *p);
        for (const TDefinePropertiesProc& define : GetDefineProperties(instance)) define(instance, *this);
    } catch (...) {
        --depth_;
        throw;
    }
    --depth_;
}

void TWriter::WriteProperty(TPersistent& instance, const TPropInfo& prop) {
    if (prop.Stored && !prop.Stored(instance)) return;
    switch (prop.Kind) {
        case TPropKind::pkInteger:
        case TPropKind::pkInt64:
        case TPropKind::pkChar:
        case TPropKind::pkEnumeration:
        case TPropKind::pkBoolean:
        case TPropKind::pkSet: {
            if (!prop.GetOrd) return;
            int64_t v = prop.GetOrd(instance);
            if (prop.Default && v == *prop.Default && !prop.AlwaysStore) return;
            WritePropName(prop.Name);
            std::string ident;
            switch (prop.Kind) {
                case TPropKind::pkInteger:
                    if (prop.Idents.ToIdent && prop.Idents.ToIdent(static_cast<int32_t>(v), ident))
                        WriteIdent(ident);
                    else
                        WriteInteger(static_cast<int32_t>(v));
                    break;
                case TPropKind::pkInt64: WriteInteger(v); break;
                case TPropKind::pkChar: WriteChar(static_cast<char>(v)); break;
                case TPropKind::pkEnumeration:
                    if (v >= 0 && v < static_cast<int64_t>(prop.Names.size()))
                        WriteIdent(prop.Names[static_cast<size_t>(v)]);
                    else
                        WriteInteger(v);
                    break;
                case TPropKind::pkBoolean: WriteBoolean(v != 0); break;
                default: WriteSet(static_cast<uint32_t>(v), prop.Names); break;
            }
            return;
        }
        case TPropKind::pkFloat: {
            if (!prop.GetFloat) return;
            long double v = prop.GetFloat(instance);
            if (v == 0 && !prop.AlwaysStore) return;
            WritePropName(prop.Name);
            switch (prop.FloatType) {
                case TFloatType::ftSingle: WriteSingle(static_cast<float>(v)); break;
                case TFloatType::ftCurrency: WriteCurrency(v); break;
                case TFloatType::ftDate: WriteDate(static_cast<double>(v)); break;
                default: WriteFloat(v); break;
            }
            return;
        }
        case TPropKind::pkString: {
            if (!prop.GetStr) return;
            std::string v = prop.GetStr(instance);
            if (v.empty() && !prop.AlwaysStore) return;
            WritePropName(prop.Name);
            WriteString(v);
            return;
        }
        case TPropKind::pkWideString: {
            if (!prop.GetWStr) return;
            std::u16string v = prop.GetWStr(instance);
            if (v.empty() && !prop.AlwaysStore) return;
            WritePropName(prop.Name);
            WriteWideString(v);
            return;
        }
        case TPropKind::pkClass: {
            TPersistent* nested = prop.GetObject ? prop.GetObject(instance) : nullptr;
            if (!nested) return;
            std::string saved = prefix_;
            prefix_ += prop.Name + ".";
            try {
                WriteProperties(*nested);
            } catch (...) {
                prefix_ = saved;
                throw;
            }
            prefix_ = saved;
            return;
        }
        case TPropKind::pkCollection: {
            if (!prop.Collection.Count || !prop.Collection.Item) return;
            WritePropName(prop.Name);
            WriteCollection(instance, prop.Collection);
            return;
        }
    }
}

void TWriter::WriteCollection(TPersistent& owner, const TCollectionAccess& access) {
    WriteValue(TValueType::vaCollection);
    std::string saved = prefix_;
    prefix_.clear();
    try {
        int n = access.Count ? access.Count(owner) : 0;
        for (int i = 0; i < n; ++i) {
            WriteListBegin();
            if (TPersistent* item = access.Item(owner, i)) WriteProperties(*item);
            WriteListEnd();
        }
    } catch (...) {
        prefix_ = saved;
        throw;
    }
    prefix_ = saved;
    WriteListEnd();
}

void TWriter::DefineProperty(const std::string& name, const std::function<void(TReader&)>&,
                             const std::function<void(TWriter&)>& write, bool hasData) {
    if (!hasData || !write) return;
    WritePropName(name);
    write(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const std::function<void(TStream&)>&,
                                   const std::function<void(TStream&)>& write, bool hasData) {
    if (!hasData || !write) return;
    WritePropName(name);
    TMemoryStream data;
    write(data);
    WriteBinary(data.DataString());
}

// ---------------------------------------------------------------- TReader

TReader::TReader(TStream& stream) : stream_(stream) {}
TReader::~TReader() = default;

void TReader::ReadBuffer(void* data, size_t size) {
    try {
        stream_.ReadBuffer(data, static_cast<int64_t>(size));
    } catch (const EReadError&) {
        throw EReadError(kInvalidFormat);
    }
}

size_t TReader::CheckLength(int64_t length) {
    if (length < 0 || length > stream_.Size() - stream_.Position()) throw EReadError(kInvalidFormat);
    return static_cast<size_t>(length);
}

void TReader::Enter() {
    if (depth_ >= kMaxDepth) throw EReadError(kInvalidFormat);
    ++depth_;
}

// Counts one level of nesting for as long as it lives, also when an exception leaves it.
class TReaderDepth {
public:
    explicit TReaderDepth(TReader& reader) : reader_(reader) { reader_.Enter(); }
    ~TReaderDepth() { reader_.Leave(); }
    TReaderDepth(const TReaderDepth&) = delete;
    TReaderDepth& operator=(const TReaderDepth&) = delete;

private:
    TReader& reader_;
};

void TReader::ReadSignature() {
    char sig[4];
    if (stream_.Read(sig, 4) != 4 || std::memcmp(sig, "TPF0", 4) != 0) throw EReadError(kInvalidFormat);
}

TValueType TReader::ReadValue() {
    uint8_t b;
    ReadBuffer(&b, 1);
    return static_cast<TValueType>(b);
}

TValueType TReader::NextValue() {
    TValueType v = ReadValue();
    stream_.Seek(-1, TSeekOrigin::soCurrent);
    return v;
}

bool TReader::EndOfList() { return NextValue() == TValueType::vaNull; }

void TReader::ReadListBegin() {
    if (ReadValue() != TValueType::vaList) throw EReadError(kInvalidValue);
}

void TReader::ReadListEnd() {
    if (ReadValue() != TValueType::vaNull) throw EReadError(kInvalidValue);
}

std::string TReader::ReadStr() {
    uint8_t n;
    ReadBuffer(&n, 1);
    std::string s(n, '\0');
    if (n) ReadBuffer(s.data(), n);
    return s;
}

void TReader::ReadPrefix(uint8_t& flags, int32_t& childPos) {
    flags = 0;
    childPos = 0;
    uint8_t b;
    ReadBuffer(&b, 1);
    if ((b & 0xF0) != 0xF0) {
        stream_.Seek(-1, TSeekOrigin::soCurrent);
        return;
    }
    flags = b & 0x0F;
    if (flags & ffChildPos) childPos = ReadInteger();
}

int32_t TReader::ReadInteger() {
    uint8_t b[4];
    switch (ReadValue()) {
        case TValueType::vaInt8: ReadBuffer(b, 1); return static_cast<int8_t>(b[0]);
        case TValueType::vaInt16: ReadBuffer(b, 2); return GetLE<int16_t>(b);
        case TValueType::vaInt32: ReadBuffer(b, 4); return GetLE<int32_t>(b);
        default: throw EReadError(kInvalidValue);
    }
}

int64_t TReader::ReadInt64() {
    if (NextValue() == TValueType::vaInt64) {
        ReadValue();
        uint8_t b[8];
        ReadBuffer(b, 8);
        return GetLE<int64_t>(b);
    }
    return ReadInteger();
}

bool TReader::ReadBoolean() {
    TValueType v = ReadValue();
    if (v == TValueType::vaTrue) return true;
    if (v == TValueType::vaFalse) return false;
    throw EReadError(kInvalidValue);
}

char TReader::ReadChar() {
    if (ReadValue() != TValueType::vaString) throw EReadError(kInvalidValue);
    std::string s = ReadStr();
    if (s.size() != 1) throw EReadError(kInvalidValue);
    return s[0];
}

std::string TReader::ReadString() {
    uint8_t b[4];
    TValueType type = ReadValue();
    switch (type) {
        case TValueType::vaString: return ReadStr();
        case TValueType::vaLString:
        case TValueType::vaUTF8String: {
            ReadBuffer(b, 4);
            size_t n = CheckLength(GetLE<int32_t>(b));
            std::string s(n, '\0');
            if (n) ReadBuffer(s.data(), n);
            return type == TValueType::vaUTF8String ? Utf8ToCp1252(s) : s;
        }
        case TValueType::vaWString:
            stream_.Seek(-1, TSeekOrigin::soCurrent);
            return Utf16ToCp1252(ReadWideString());
        default: throw EReadError(kInvalidValue);
    }
}

std::u16string TReader::ReadWideString() {
    TValueType v = NextValue();
    if (v != TValueType::vaWString) {
        // Narrow texts widen as cp1252.
        return Cp1252ToUtf16(ReadString());
    }
    ReadValue();
    uint8_t b[4];
    ReadBuffer(b, 4);
    int32_t count = GetLE<int32_t>(b);
    size_t bytes = CheckLength(static_cast<int64_t>(count) * 2);
    std::string raw(bytes, '\0');
    if (bytes) ReadBuffer(raw.data(), bytes);
    std::u16string s(bytes / 2, u'\0');
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char16_t>(static_cast<uint8_t>(raw[2 * i]) | (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
    return s;
}

std::string TReader::ReadIdent() {
    switch (ReadValue()) {
        case TValueType::vaIdent: return ReadStr();
        case TValueType::vaFalse: return "False";
        case TValueType::vaTrue: return "True";
        case TValueType::vaNil: return "nil";
        case TValueType::vaNull: return "Null";
        default: throw EReadError(kInvalidValue);
    }
}

long double TReader::ReadFloat() {
    uint8_t b[10];
    switch (NextValue()) {
        case TValueType::vaExtended:
            ReadValue();
            ReadBuffer(b, 10);
            return BytesToExtended(b);
        case TValueType::vaDouble:
        case TValueType::vaDate: {
            ReadValue();
            ReadBuffer(b, 8);
            uint64_t bits = GetLE<uint64_t>(b);
            double d;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        case TValueType::vaSingle: return ReadSingle();
        case TValueType::vaCurrency: return ReadCurrency();
        default: return static_cast<long double>(ReadInt64());
    }
}

float TReader::ReadSingle() {
    if (ReadValue() != TValueType::vaSingle) throw EReadError(kInvalidValue);
    uint8_t b[4];
    ReadBuffer(b, 4);
    uint32_t bits = GetLE<uint32_t>(b);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

long double TReader::ReadCurrency() {
    if (ReadValue() != TValueType::vaCurrency) throw EReadError(kInvalidValue);
    uint8_t b[8];
    ReadBuffer(b, 8);
    return static_cast<long double>(GetLE<int64_t>(b)) / 10000.0L;
}

double TReader::ReadDate() {
    if (NextValue() != TValueType::vaDate) return static_cast<double>(ReadFloat());
    ReadValue();
    uint8_t b[8];
    ReadBuffer(b, 8);
    uint64_t bits = GetLE<uint64_t>(b);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

uint32_t TReader::ReadSet(const std::vector<std::string>& elementNames) {
    if (ReadValue() != TValueType::vaSet) throw EReadError(kInvalidValue);
    uint32_t bits = 0;
    bool unknown = false;
    for (;;) {
        std::string s = ReadStr();
        if (s.empty()) break;
        int i = FindName(elementNames, s);
        if (i < 0 || i >= 32)
            unknown = true;  // read on to the end of the set, then complain
        else
            bits |= 1u << i;
    }
    if (unknown) throw EReadError(kInvalidValue);
    return bits;
}

std::string TReader::ReadBinary() {
    if (ReadValue() != TValueType::vaBinary) throw EReadError(kInvalidValue);
    uint8_t b[4];
    ReadBuffer(b, 4);
    size_t n = CheckLength(GetLE<int32_t>(b));
    std::string s(n, '\0');
    if (n) ReadBuffer(s.data(), n);
    return s;
}

void TReader::SkipValue() {
    uint8_t b[10];
    auto skipBytes = [&](int64_t n) {
        size_t len = CheckLength(n);
        stream_.Seek(static_cast<int64_t>(len), TSeekOrigin::soCurrent);
    };
    switch (ReadValue()) {
        case TValueType::vaNull:
        case TValueType::vaFalse:
        case TValueType::vaTrue:
        case TValueType::vaNil: return;
        case TValueType::vaList: {
            TReaderDepth depth(*this);
            while (!EndOfList()) SkipValue();
            ReadListEnd();
            return;
        }
        case TValueType::vaInt8: skipBytes(1); return;
        case TValueType::vaInt16: skipBytes(2); return;
        case TValueType::vaInt32:
        case TValueType::vaSingle: skipBytes(4); return;
        case TValueType::vaExtended: skipBytes(10); return;
        case TValueType::vaInt64:
        case TValueType::vaCurrency:
        case TValueType::vaDate:
        case TValueType::vaDouble: skipBytes(8); return;
        case TValueType::vaString:
        case TValueType::vaIdent: ReadStr(); return;
        case TValueType::vaSet:
            while (!ReadStr().empty()) {
            }
            return;
        case TValueType::vaBinary:
        case TValueType::vaLString:
        case TValueType::vaUTF8String:
            ReadBuffer(b, 4);
            skipBytes(GetLE<int32_t>(b));
            return;
        case TValueType::vaWString:
            ReadBuffer(b, 4);
            skipBytes(static_cast<int64_t>(GetLE<int32_t>(b)) * 2);
            return;
        case TValueType::vaCollection: {
            TReaderDepth depth(*this);
            while (!EndOfList()) {
                TValueType v = NextValue();
                if (v == TValueType::vaInt8 || v == TValueType::vaInt16 || v == TValueType::vaInt32) SkipValue();
                ReadListBegin();
                while (!EndOfList()) {
                    ReadStr();
                    SkipValue();
                }
                ReadListEnd();
            }
            ReadListEnd();
            return;
        }
    }
    throw EReadError(kInvalidFormat);
}

void TReader::SkipComponent(bool skipHeader) {
    TReaderDepth depth(*this);
    if (skipHeader) {
        uint8_t flags;
        int32_t pos;
        ReadPrefix(flags, pos);
        ReadStr();
        ReadStr();
    }
    while (!EndOfList()) {
        ReadStr();
        SkipValue();
    }
    ReadListEnd();
    while (!EndOfList()) SkipComponent(true);
    ReadListEnd();
}

bool TReader::PropertyError(const std::string& message) {
    bool handled = false;
    if (OnError) OnError(*this, message, handled);
    return handled;
}

std::string TReader::ReadRootComponent(TPersistent& root) {
    ReadSignature();
    uint8_t flags;
    int32_t pos;
    ReadPrefix(flags, pos);
    std::string className = ReadStr();
    std::string name = ReadStr();
    if (auto* c = dynamic_cast<TComponent*>(&root); c && !name.empty() && name != c->Name()) {
        try {
            c->SetName(name);
        } catch (const EComponentError& e) {
            if (!PropertyError(e.Message)) throw;
        }
    }
    ReadComponentData(root);
    return className;
}

void TReader::ReadComponentData(TPersistent& instance) {
    TReaderDepth depth(*this);
    while (!EndOfList()) ReadProperty(instance);
    ReadListEnd();
    while (!EndOfList()) {
        uint8_t flags;
        int32_t pos;
        ReadPrefix(flags, pos);
        std::string className = ReadStr();
        std::string name = ReadStr();
        TPersistent* child = OnCreateChild ? OnCreateChild(*this, className, name) : nullptr;
        if (child)
            ReadComponentData(*child);
        else
            SkipComponent(false);
    }
    ReadListEnd();
}

void TReader::ReadProperty(TPersistent& instance) {
    const std::string fullName = ReadStr();
    // Walk "Font.Name" down to the nested object that owns the last part.
    TPersistent* target = &instance;
    std::string last = fullName;
    size_t start = 0;
    for (size_t dot = fullName.find('.'); dot != std::string::npos; dot = fullName.find('.', start)) {
        std::string part = fullName.substr(start, dot - start);
        const TPropInfo* p = GetPropInfo(*target, part);
        TPersistent* nested = (p && p->Kind == TPropKind::pkClass && p->GetObject) ? p->GetObject(*target) : nullptr;
        if (!nested) {
            target = nullptr;
            break;
        }
        target = nested;
        start = dot + 1;
    }
    if (target) last = fullName.substr(start);

    const int64_t valueStart = stream_.Position();
    if (target) {
        if (const TPropInfo* prop = GetPropInfo(*target, last)) {
            try {
                ReadPropValue(*target, *prop);
            } catch (const EReadError& e) {
                if (e.Message == kInvalidFormat || !PropertyError(e.Message)) throw;
                stream_.SetPosition(valueStart);
                SkipValue();
            }
            return;
        }
        // Defined properties: each class's procedure is asked in turn; the one that defines
        // this name reads the value. Their errors are not recoverable, as the value's length
        // is known only to them.
        definingName_ = &last;
        defined_ = false;
        try {
            for (const TDefinePropertiesProc& define : GetDefineProperties(*target)) {
                define(*target, *this);
                if (defined_) break;
            }
        } catch (...) {
            definingName_ = nullptr;
            throw;
        }
        definingName_ = nullptr;
        if (defined_) return;
    }
    if (!PropertyError("Property " + fullName + " does not exist")) throw EReadError("Property " + fullName + " does not exist");
    SkipValue();
}

void TReader::ReadPropValue(TPersistent& instance, const TPropInfo& prop) {
    switch (prop.Kind) {
        case TPropKind::pkInteger: {
            int64_t v;
            if (NextValue() == TValueType::vaIdent) {
                std::string ident = ReadIdent();
                int32_t iv;
                if (!prop.Idents.FromIdent || !prop.Idents.FromIdent(ident, iv)) throw EReadError(kInvalidValue);
                v = iv;
            } else {
                v = ReadInteger();
            }
            if (prop.SetOrd) prop.SetOrd(instance, v);
            return;
        }
        case TPropKind::pkInt64: {
            int64_t v = ReadInt64();
            if (prop.SetOrd) prop.SetOrd(instance, v);
            return;
        }
        case TPropKind::pkChar: {
            char c = ReadChar();
            if (prop.SetOrd) prop.SetOrd(instance, static_cast<uint8_t>(c));
            return;
        }
        case TPropKind::pkEnumeration: {
            int i = FindName(prop.Names, ReadIdent());
            if (i < 0) throw EReadError(kInvalidValue);
            if (prop.SetOrd) prop.SetOrd(instance, i);
            return;
        }
        case TPropKind::pkBoolean: {
            std::string ident = ReadIdent();
            bool v;
            if (SameText(ident, "True"))
                v = true;
            else if (SameText(ident, "False"))
                v = false;
            else
                throw EReadError(kInvalidValue);
            if (prop.SetOrd) prop.SetOrd(instance, v ? 1 : 0);
            return;
        }
        case TPropKind::pkSet: {
            uint32_t bits = ReadSet(prop.Names);
            if (prop.SetOrd) prop.SetOrd(instance, bits);
            return;
        }
        case TPropKind::pkFloat: {
            TValueType t = NextValue();
            bool numeric = t == TValueType::vaExtended || t == TValueType::vaDouble || t == TValueType::vaSingle ||
                           t == TValueType::vaCurrency || t == TValueType::vaDate || t == TValueType::vaInt8 ||
                           t == TValueType::vaInt16 || t == TValueType::vaInt32 || t == TValueType::vaInt64;
            if (!numeric) throw EReadError(kInvalidValue);
            long double v = ReadFloat();
            if (prop.SetFloat) prop.SetFloat(instance, v);
            return;
        }
        case TPropKind::pkString: {
            std::string v = ReadString();
            if (prop.SetStr) prop.SetStr(instance, v);
            return;
        }
        case TPropKind::pkWideString: {
            std::u16string v = ReadWideString();
            if (prop.SetWStr) prop.SetWStr(instance, v);
            return;
        }
        case TPropKind::pkClass: {
            // A reference by name, or nil: nested objects are owned, so nothing to change.
            TValueType t = NextValue();
            if (t != TValueType::vaNil && t != TValueType::vaIdent) throw EReadError(kInvalidValue);
            ReadIdent();
            return;
        }
        case TPropKind::pkCollection: {
            if (NextValue() != TValueType::vaCollection) throw EReadError(kInvalidValue);
            ReadValue();
            ReadCollection(instance, prop.Collection);
            return;
        }
    }
}

void TReader::ReadCollection(TPersistent& owner, const TCollectionAccess& access) {
    TReaderDepth depth(*this);
    if (!EndOfList() && access.Clear) access.Clear(owner);
    while (!EndOfList()) {
        TValueType v = NextValue();
        if (v == TValueType::vaInt8 || v == TValueType::vaInt16 || v == TValueType::vaInt32) ReadInteger();
        TPersistent* item = access.Add ? access.Add(owner) : nullptr;
        ReadListBegin();
        while (!EndOfList()) {
            if (item) {
                ReadProperty(*item);
            } else {
                ReadStr();
                SkipValue();
            }
        }
        ReadListEnd();
    }
    ReadListEnd();
}

void TReader::DefineProperty(const std::string& name, const std::function<void(TReader&)>& read,
                             const std::function<void(TWriter&)>&, bool) {
    if (defined_ || !definingName_ || !read || !SameText(name, *definingName_)) return;
    defined_ = true;
    read(*this);
}

void TReader::DefineBinaryProperty(const std::string& name, const std::function<void(TStream&)>& read,
                                   const std::function<void(TStream&)>&, bool) {
    if (defined_ || !definingName_ || !read || !SameText(name, *definingName_)) return;
    defined_ = true;
    TMemoryStream data(ReadBinary());
    read(data);
}

// ---------------------------------------------------------------- conveniences

void WriteComponentToStream(TStream& stream, TPersistent& root) {
    TWriter writer(stream);
    writer.WriteRootComponent(root);
}

std::string ReadComponentFromStream(TStream& stream, TPersistent& root, TReaderErrorEvent onError) {
    TReader reader(stream);
    reader.OnError = std::move(onError);
    return reader.ReadRootComponent(root);
}

}  // namespace fw
