// The binary component stream ("TPF0") from outside, as stored objects and form data carry
// it: a root component publishing every kind of property (ordinal, 64-bit, text, wide text,
// enumeration, set, the real types, nested object, collection, binary defined property) and
// child components, read with unknown properties skipped, then written back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "framework/core/component_stream.h"
#include "framework/core/streams.h"

namespace {

using namespace fw;

class TFuzzFont : public TPersistent {
public:
    std::string ClassName() const override { return "TFuzzFont"; }
    std::string Name;
    int32_t Color = 0;
};

class TFuzzItem : public TPersistent {
public:
    std::string ClassName() const override { return "TFuzzItem"; }
    std::string Text;
    int64_t Value = 0;
};

enum class TFuzzKind { fkOne, fkTwo, fkThree };

class TFuzzNode : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TFuzzNode"; }
    int32_t Small = 0;
    int64_t Big = 0;
    bool Flag = false;
    TFuzzKind Kind = TFuzzKind::fkOne;
    uint32_t Options = 0;
    std::string Caption;
    std::u16string Wide;
    long double Ratio = 0, Money = 0;
    float Single = 0;
    double When = 0;
    TFuzzFont Font;
    std::vector<std::unique_ptr<TFuzzItem>> Items;
    std::string Data;
};

TFuzzNode& Node(TPersistent& o) { return static_cast<TFuzzNode&>(o); }

void RegisterTables() {
    RegisterPropertyTable<TFuzzFont>({
        StringProperty<TFuzzFont>(
            "Name", [](const TFuzzFont& f) { return f.Name; }, [](TFuzzFont& f, const std::string& v) { f.Name = v; }),
        IntegerProperty<TFuzzFont>(
            "Color", [](const TFuzzFont& f) { return f.Color; }, [](TFuzzFont& f, int32_t v) { f.Color = v; }),
    });
    RegisterPropertyTable<TFuzzItem>({
        StringProperty<TFuzzItem>(
            "Text", [](const TFuzzItem& i) { return i.Text; }, [](TFuzzItem& i, const std::string& v) { i.Text = v; }),
        Int64Property<TFuzzItem>(
            "Value", [](const TFuzzItem& i) { return i.Value; }, [](TFuzzItem& i, int64_t v) { i.Value = v; }),
    });
    TCollectionAccess items;
    items.Count = [](TPersistent& o) { return static_cast<int>(Node(o).Items.size()); };
    items.Item = [](TPersistent& o, int i) -> TPersistent* { return Node(o).Items[static_cast<size_t>(i)].get(); };
    items.Clear = [](TPersistent& o) { Node(o).Items.clear(); };
    items.Add = [](TPersistent& o) -> TPersistent* {
        Node(o).Items.push_back(std::make_unique<TFuzzItem>());
        return Node(o).Items.back().get();
    };
    RegisterPropertyTable<TFuzzNode, TComponent>(
        {
            IntegerProperty<TFuzzNode>(
                "Small", [](const TFuzzNode& n) { return n.Small; }, [](TFuzzNode& n, int32_t v) { n.Small = v; }, 0),
            Int64Property<TFuzzNode>(
                "Big", [](const TFuzzNode& n) { return n.Big; }, [](TFuzzNode& n, int64_t v) { n.Big = v; }, 0),
            BooleanProperty<TFuzzNode>(
                "Flag", [](const TFuzzNode& n) { return n.Flag; }, [](TFuzzNode& n, bool v) { n.Flag = v; }),
            EnumProperty<TFuzzNode, TFuzzKind>(
                "Kind", {"fkOne", "fkTwo", "fkThree"}, [](const TFuzzNode& n) { return n.Kind; },
                [](TFuzzNode& n, TFuzzKind v) { n.Kind = v; }, TFuzzKind::fkOne),
            SetProperty<TFuzzNode>(
                "Options", {"foA", "foB", "foC"}, [](const TFuzzNode& n) { return n.Options; },
                [](TFuzzNode& n, uint32_t v) { n.Options = v; }, 0u),
            StringProperty<TFuzzNode>(
                "Caption", [](const TFuzzNode& n) { return n.Caption; },
                [](TFuzzNode& n, const std::string& v) { n.Caption = v; }),
            WideStringProperty<TFuzzNode>(
                "Wide", [](const TFuzzNode& n) { return n.Wide; }, [](TFuzzNode& n, const std::u16string& v) { n.Wide = v; }),
            FloatProperty<TFuzzNode>(
                "Ratio", [](const TFuzzNode& n) { return n.Ratio; }, [](TFuzzNode& n, long double v) { n.Ratio = v; }),
            FloatProperty<TFuzzNode>(
                "Single", [](const TFuzzNode& n) -> long double { return n.Single; },
                [](TFuzzNode& n, long double v) { n.Single = static_cast<float>(v); }, TFloatType::ftSingle),
            FloatProperty<TFuzzNode>(
                "Money", [](const TFuzzNode& n) { return n.Money; }, [](TFuzzNode& n, long double v) { n.Money = v; },
                TFloatType::ftCurrency),
            FloatProperty<TFuzzNode>(
                "When", [](const TFuzzNode& n) -> long double { return n.When; },
                [](TFuzzNode& n, long double v) { n.When = static_cast<double>(v); }, TFloatType::ftDate),
            ClassProperty<TFuzzNode>("Font", [](TFuzzNode& n) -> TPersistent* { return &n.Font; }),
            CollectionProperty("Items", items),
        },
        [](TPersistent& o, TFiler& filer) {
            auto& n = Node(o);
            filer.DefineBinaryProperty(
                "Data", [&n](TStream& s) { n.Data = s.ReadAll(); }, [&n](TStream& s) { s.WriteString(n.Data); },
                !n.Data.empty());
        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterTables(), true);
    (void)registered;
    TMemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
    TFuzzNode root(nullptr);
    TReader reader(in);
    reader.OnError = [](TReader&, const std::string&, bool& handled) { handled = true; };
    reader.OnCreateChild = [&root](TReader&, const std::string& className, const std::string&) -> TPersistent* {
        if (className != "TFuzzNode") return nullptr;
        return new TFuzzNode(&root);  // owned by the root
    };
    try {
        reader.ReadRootComponent(root);
        TMemoryStream out;
        WriteComponentToStream(out, root);
    } catch (const Exception&) {
    }
    return 0;
}
