#pragma once
// The class library's binary component stream: the "TPF0" signature, then a component as
// its class name, its name, its published properties as name/value pairs ended by vaNull,
// and its children ended by vaNull. Values carry a one-byte type tag (TValueType) followed
// by little-endian data. Stored rich texts, grid settings and embedded objects hold such
// streams, so the bytes follow the public format exactly.
//
// Published properties come from per-class property tables: a class registers its
// properties (name, kind, getter, setter, default) once, naming its base class, and may add
// defined properties (custom or binary values written by its own code). Properties are
// written base-class first, each in registration order, then the defined properties; a value
// equal to the property's default is not written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/component.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"

namespace fw {

enum class TValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,  // read only (later writers use it for Unicode text)
    vaDouble = 21,      // read only
};

// Filer flags of a component's prefix byte (0xF0 | flags).
enum : uint8_t { ffInherited = 0x01, ffChildPos = 0x02, ffInline = 0x04 };

class TReader;
class TWriter;

// --- property tables ---

enum class TPropKind {
    pkInteger,     // 32-bit; may be written as an identifier (colours, charsets)
    pkInt64,
    pkChar,        // one cp1252 character
    pkEnumeration, // written as the identifier of the ordinal
    pkBoolean,     // vaTrue / vaFalse
    pkSet,         // the names of the elements present; bit i is element i
    pkFloat,
    pkString,      // cp1252
    pkWideString,  // UTF-16
    pkClass,       // a nested persistent: its properties are written as "Name.Sub"
    pkCollection,  // a list of items, each with its own properties
};

enum class TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurrency, ftDate };

// Optional identifier names of an integer property (TColor "clWindow", "DEFAULT_CHARSET").
struct TIntegerIdents {
    std::function<bool(int32_t value, std::string& ident)> ToIdent;
    std::function<bool(const std::string& ident, int32_t& value)> FromIdent;
};

// Access to the items of a collection property.
struct TCollectionAccess {
    std::function<int(TPersistent& owner)> Count;
    std::function<TPersistent*(TPersistent& owner, int index)> Item;
    std::function<void(TPersistent& owner)> Clear;
    std::function<TPersistent*(TPersistent& owner)> Add;  // appends a new item and returns it
};

struct TPropInfo {
    std::string Name;
    TPropKind Kind = TPropKind::pkInteger;
    TFloatType FloatType = TFloatType::ftExtended;
    // Ordinal kinds (integer, int64, char, enumeration, boolean, set).
    std::function<int64_t(const TPersistent&)> GetOrd;
    std::function<void(TPersistent&, int64_t)> SetOrd;
    // pkFloat.
    std::function<long double(const TPersistent&)> GetFloat;
    std::function<void(TPersistent&, long double)> SetFloat;
    // pkString (cp1252) and pkWideString (UTF-16 carried as cp1252-free UTF-16 units).
    std::function<std::string(const TPersistent&)> GetStr;
    std::function<void(TPersistent&, const std::string&)> SetStr;
    std::function<std::u16string(const TPersistent&)> GetWStr;
    std::function<void(TPersistent&, const std::u16string&)> SetWStr;
    // pkClass: the nested object (nullptr: nothing to write or read).
    std::function<TPersistent*(TPersistent&)> GetObject;
    // pkCollection.
    TCollectionAccess Collection;
    // Enumeration identifiers by ordinal, or set element names by bit.
    std::vector<std::string> Names;
    TIntegerIdents Idents;
    // The value that is not written (ordinal kinds); strings are not written when empty and
    // reals when 0 unless AlwaysStore is set.
    std::optional<int64_t> Default;
    bool AlwaysStore = false;
    // When set and false for an object, the property is not written.
    std::function<bool(const TPersistent&)> Stored;
};

// The filer's view of defined properties, given to a class's define-properties procedure.
class TFiler {
public:
    virtual ~TFiler() = default;
    // A custom property: write must write exactly one value; read reads it.
    virtual void DefineProperty(const std::string& name, const std::function<void(TReader&)>& read,
                                const std::function<void(TWriter&)>& write, bool hasData) = 0;
    // A binary property: vaBinary, a 32-bit size and the bytes the procedure writes.
    virtual void DefineBinaryProperty(const std::string& name, const std::function<void(TStream&)>& read,
                                      const std::function<void(TStream&)>& write, bool hasData) = 0;
};

using TDefinePropertiesProc = std::function<void(TPersistent& instance, TFiler& filer)>;

// Tells whether an object is of a registered class or derives from it.
using TIsInstanceProc = std::function<bool(const TPersistent& instance)>;

// Registers the published properties a class adds to its base (typeid(void) for none).
// isInstance lets descendants without a table of their own find this one (empty: only
// objects of exactly this type use it).
void RegisterPropertyTable(std::type_index type, std::type_index base, std::vector<TPropInfo> properties,
                           TDefinePropertiesProc defineProperties = {}, TIsInstanceProc isInstance = {});
template <class T, class Base = void>
void RegisterPropertyTable(std::vector<TPropInfo> properties, TDefinePropertiesProc defineProperties = {}) {
    RegisterPropertyTable(
        std::type_index(typeid(T)), std::type_index(typeid(Base)), std::move(properties), std::move(defineProperties),
        [](const TPersistent& o) { return dynamic_cast<const T*>(&o) != nullptr; });
}
// Every published property of the object's class, base classes first. A class without a
// table of its own publishes what its nearest registered ancestor does, as a descendant
// inherits its ancestors' published properties; none: empty.
std::vector<const TPropInfo*> GetPropList(const TPersistent& instance);
const TPropInfo* GetPropInfo(const TPersistent& instance, const std::string& name);  // letter case ignored
// The define-properties procedures of the object's class chain, base first.
std::vector<TDefinePropertiesProc> GetDefineProperties(const TPersistent& instance);

// Builders for the common kinds. T is the class; getters and setters are its member
// functions or any callables taking (const T&) and (T&, value).
template <class T>
TPropInfo IntegerProperty(std::string name, std::function<int32_t(const T&)> get, std::function<void(T&, int32_t)> set,
                          std::optional<int32_t> def = std::nullopt, TIntegerIdents idents = {}) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkInteger;
    p.GetOrd = [get](const TPersistent& o) -> int64_t { return get(static_cast<const T&>(o)); };
    p.SetOrd = [set](TPersistent& o, int64_t v) { set(static_cast<T&>(o), static_cast<int32_t>(v)); };
    if (def) p.Default = *def;
    p.Idents = std::move(idents);
    return p;
}

template <class T>
TPropInfo Int64Property(std::string name, std::function<int64_t(const T&)> get, std::function<void(T&, int64_t)> set,
                        std::optional<int64_t> def = std::nullopt) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkInt64;
    p.GetOrd = [get](const TPersistent& o) -> int64_t { return get(static_cast<const T&>(o)); };
    p.SetOrd = [set](TPersistent& o, int64_t v) { set(static_cast<T&>(o), v); };
    p.Default = def;
    return p;
}

template <class T>
TPropInfo BooleanProperty(std::string name, std::function<bool(const T&)> get, std::function<void(T&, bool)> set,
                          std::optional<bool> def = std::nullopt) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkBoolean;
    p.GetOrd = [get](const TPersistent& o) -> int64_t { return get(static_cast<const T&>(o)) ? 1 : 0; };
    p.SetOrd = [set](TPersistent& o, int64_t v) { set(static_cast<T&>(o), v != 0); };
    if (def) p.Default = *def ? 1 : 0;
    return p;
}

// E is an enumeration whose ordinals index names.
template <class T, class E>
TPropInfo EnumProperty(std::string name, std::vector<std::string> names, std::function<E(const T&)> get,
                       std::function<void(T&, E)> set, std::optional<E> def = std::nullopt) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkEnumeration;
    p.Names = std::move(names);
    p.GetOrd = [get](const TPersistent& o) -> int64_t { return static_cast<int64_t>(get(static_cast<const T&>(o))); };
    p.SetOrd = [set](TPersistent& o, int64_t v) { set(static_cast<T&>(o), static_cast<E>(v)); };
    if (def) p.Default = static_cast<int64_t>(*def);
    return p;
}

// A set held as bits (bit i = element i of names).
template <class T>
TPropInfo SetProperty(std::string name, std::vector<std::string> elementNames, std::function<uint32_t(const T&)> get,
                      std::function<void(T&, uint32_t)> set, std::optional<uint32_t> def = std::nullopt) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkSet;
    p.Names = std::move(elementNames);
    p.GetOrd = [get](const TPersistent& o) -> int64_t { return get(static_cast<const T&>(o)); };
    p.SetOrd = [set](TPersistent& o, int64_t v) { set(static_cast<T&>(o), static_cast<uint32_t>(v)); };
    if (def) p.Default = *def;
    return p;
}

template <class T>
TPropInfo FloatProperty(std::string name, std::function<long double(const T&)> get,
                        std::function<void(T&, long double)> set, TFloatType type = TFloatType::ftExtended) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkFloat;
    p.FloatType = type;
    p.GetFloat = [get](const TPersistent& o) { return get(static_cast<const T&>(o)); };
    p.SetFloat = [set](TPersistent& o, long double v) { set(static_cast<T&>(o), v); };
    return p;
}

template <class T>
TPropInfo StringProperty(std::string name, std::function<std::string(const T&)> get,
                         std::function<void(T&, const std::string&)> set) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkString;
    p.GetStr = [get](const TPersistent& o) { return get(static_cast<const T&>(o)); };
    p.SetStr = [set](TPersistent& o, const std::string& v) { set(static_cast<T&>(o), v); };
    return p;
}

template <class T>
TPropInfo WideStringProperty(std::string name, std::function<std::u16string(const T&)> get,
                             std::function<void(T&, const std::u16string&)> set) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkWideString;
    p.GetWStr = [get](const TPersistent& o) { return get(static_cast<const T&>(o)); };
    p.SetWStr = [set](TPersistent& o, const std::u16string& v) { set(static_cast<T&>(o), v); };
    return p;
}

template <class T>
TPropInfo ClassProperty(std::string name, std::function<TPersistent*(T&)> get) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::pkClass;
    p.GetObject = [get](TPersistent& o) { return get(static_cast<T&>(o)); };
    return p;
}

TPropInfo CollectionProperty(std::string name, TCollectionAccess access);

// --- writer and reader ---

class TWriter : public TFiler {
public:
    explicit TWriter(TStream& stream);
    ~TWriter() override;

    TStream& Stream() { return stream_; }
    void WriteSignature();                        // "TPF0"
    void WriteValue(TValueType value);
    void WriteStr(const std::string& s);          // length byte and up to 255 bytes
    void WritePrefix(uint8_t flags, int32_t childPos);
    void WriteListBegin() { WriteValue(TValueType::vaList); }
    void WriteListEnd() { WriteValue(TValueType::vaNull); }
    void WriteInteger(int64_t value);             // vaInt8/16/32, vaInt64 beyond 32 bits
    void WriteBoolean(bool value);
    void WriteChar(char c);
    void WriteString(const std::string& s);       // vaString up to 255 bytes, else vaLString
    void WriteWideString(const std::u16string& s);
    void WriteIdent(const std::string& ident);    // False/True/nil/Null take their own tags
    void WriteFloat(long double value);           // vaExtended, 10 bytes
    void WriteSingle(float value);
    void WriteDouble(double value);               // as vaExtended, as the class library writes doubles
    void WriteCurrency(long double value);        // vaCurrency: value x 10000 as a 64-bit integer
    void WriteDate(double value);
    void WriteSet(uint32_t bits, const std::vector<std::string>& elementNames);
    void WriteBinary(const std::string& bytes);
    void WritePropName(const std::string& name);

    // The root: signature, class name, name, properties, vaNull, no children, vaNull.
    // className empty: the object's ClassName(); name empty: a component's Name().
    void WriteRootComponent(TPersistent& root, const std::string& className = {}, const std::string& name = {});
    // A component (without signature): prefix-free header, properties, children.
    void WriteComponent(TPersistent& instance, const std::string& className, const std::string& name,
                        const std::vector<TPersistent*>& children = {});
    // The published properties and then the defined properties of instance.
    void WriteProperties(TPersistent& instance);
    void WriteCollection(TPersistent& owner, const TCollectionAccess& access);

    void DefineProperty(const std::string& name, const std::function<void(TReader&)>& read,
                        const std::function<void(TWriter&)>& write, bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const std::function<void(TStream&)>& read,
                              const std::function<void(TStream&)>& write, bool hasData) override;

private:
    void WriteProperty(TPersistent& instance, const TPropInfo& prop);
    void WriteBuffer(const void* data, size_t size);
    TStream& stream_;
    std::string prefix_;  // "Font." while writing a nested object's properties
    int depth_ = 0;
};

// Called for a property the reader cannot take; set handled to skip it and go on.
using TReaderErrorEvent = std::function<void(TReader& reader, const std::string& message, bool& handled)>;
// Creates a child component read from the stream (nullptr: the child is skipped).
using TCreateChildEvent =
    std::function<TPersistent*(TReader& reader, const std::string& className, const std::string& name)>;

class TReader : public TFiler {
public:
    explicit TReader(TStream& stream);
    ~TReader() override;

    TStream& Stream() { return stream_; }
    TReaderErrorEvent OnError;
    TCreateChildEvent OnCreateChild;

    // Raises EReadError "Invalid stream format" unless the next four bytes are "TPF0".
    void ReadSignature();
    TValueType ReadValue();
    TValueType NextValue();                       // without consuming it
    bool EndOfList();                             // next value is vaNull
    void ReadListBegin();
    void ReadListEnd();
    std::string ReadStr();                        // length byte and bytes
    void ReadPrefix(uint8_t& flags, int32_t& childPos);
    int32_t ReadInteger();                        // vaInt8/16/32
    int64_t ReadInt64();                          // also vaInt64
    bool ReadBoolean();
    char ReadChar();
    std::string ReadString();                     // vaString, vaLString, vaWString, vaUTF8String
    std::u16string ReadWideString();
    std::string ReadIdent();                      // vaIdent, vaFalse, vaTrue, vaNil, vaNull
    long double ReadFloat();                      // vaExtended, vaDouble, vaSingle, vaCurrency, vaDate, integers
    float ReadSingle();
    long double ReadCurrency();
    double ReadDate();
    uint32_t ReadSet(const std::vector<std::string>& elementNames);
    std::string ReadBinary();
    void SkipValue();

    // Reads the signature and root header, then the properties of root and its children.
    // Returns the class name the stream named. A component root takes the stream's name
    // when it is a valid one.
    std::string ReadRootComponent(TPersistent& root);
    // After the header: properties up to vaNull, then children up to vaNull.
    void ReadComponentData(TPersistent& instance);
    // Reads one "name value" pair into instance.
    void ReadProperty(TPersistent& instance);
    void ReadCollection(TPersistent& owner, const TCollectionAccess& access);
    // Skips a whole component (header, properties, children).
    void SkipComponent(bool skipHeader);

    void DefineProperty(const std::string& name, const std::function<void(TReader&)>& read,
                        const std::function<void(TWriter&)>& write, bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const std::function<void(TStream&)>& read,
                              const std::function<void(TStream&)>& write, bool hasData) override;

    // Raises the error through OnError; returns true when it was handled.
    bool PropertyError(const std::string& message);

private:
    void ReadPropValue(TPersistent& instance, const TPropInfo& prop);
    void ReadBuffer(void* data, size_t size);
    size_t CheckLength(int64_t length);  // bounded by what is left in the stream
    friend class TReaderDepth;
    void Enter();  // one nesting level more; EReadError past the limit
    void Leave() { --depth_; }

    TStream& stream_;
    int depth_ = 0;
    // Set while DefineProperties runs for one property name.
    const std::string* definingName_ = nullptr;
    bool defined_ = false;
};

// Conveniences: the whole stream for one root object.
void WriteComponentToStream(TStream& stream, TPersistent& root);
// Reads a root object; unknown properties go to onError (nullptr: they raise EReadError).
std::string ReadComponentFromStream(TStream& stream, TPersistent& root, TReaderErrorEvent onError = {});

// 80-bit extended reals as the stream holds them (10 bytes, little-endian).
void ExtendedToBytes(long double value, uint8_t out[10]);
long double BytesToExtended(const uint8_t in[10]);

}  // namespace fw
