#pragma once
// The numbered lists of a document: the generic TRtList (items with a number, a name, a
// second text and a fixed-size data block), the style list, the numbering-style list, and
// the footnote and named paragraph-format records.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "richtext/document/rt_defs.h"

namespace richtext {

class TRtList {
public:
    struct Item {
        std::vector<uint8_t> Data;
        std::string Name;
        std::string Text;
        int32_t Number = 0;
        bool Hidden = false;
    };

    explicit TRtList(int itemSize = 0) : itemSize_(itemSize) {}
    virtual ~TRtList() { Clear(); }

    virtual bool SetItem(const char* name, const void* data, int32_t number);
    virtual void DeleteItem(int32_t number, void* argument = nullptr);
    virtual void Clear();
    virtual int32_t Add(const std::string& name, const void* data) { return AddNamed(name, std::string(), data); }
    virtual int32_t AddNamed(const std::string& name, const std::string& text, const void* data);
    virtual void AddWithNumber(int32_t number, const std::string& name, const void* data) { InsertItem(number, name, data, std::string()); }
    virtual void InsertItem(int32_t number, const std::string& name, const void* data, const std::string& text);
    virtual int32_t FindOrAddData(const std::string& name, const void* data);
    virtual bool GetItem(std::string& name, void* data, int32_t number) const;
    virtual void SetItemName(int32_t number, const std::string& name);
    virtual void SetItemText(int32_t number, const std::string& text);
    virtual bool FindByName(std::string& name, void* data, int32_t& number) const;

    void Assign(const TRtList& source);
    int32_t NumberOfName(const std::string& name) const;
    std::string NameOfNumber(int32_t number) const;

    int ItemSize() const { return itemSize_; }
    int32_t LastNumber() const { return lastNumber_; }
    bool FixedNumber = false;
    std::function<void(void* data, void* argument)> OnFreeData;
    // Items from the head (newest first).
    const std::vector<Item>& Items() const { return items_; }
    Item* FindItem(int32_t number);
    const Item* FindItem(int32_t number) const;
    int Count() const { return static_cast<int>(items_.size()); }

protected:
    int32_t NextNumber();
    int itemSize_;
    int32_t lastNumber_ = 0;
    std::vector<Item> items_;
};

// A style of the style sheet read from RTF.
struct TRtStyleRec {
    char Name[41] = {};
    int32_t StyleNumbers[3] = {0, 0, 0};  // number, based-on, next
    TParagraphFields Paragraph;
    TAttr Attr;
    uint8_t Flags = 0;
};

class TRtStyleList : public TRtList {
public:
    TRtStyleList() : TRtList(sizeof(TRtStyleRec)) {}
    // The first style whose number of the given kind (0 number, 1 based-on, 2 next) is key.
    const TRtStyleRec* FindStyle(int32_t key, int kind) const;
};

class TRtNumberStyleList : public TRtList {
public:
    TRtNumberStyleList() : TRtList(sizeof(TRtNumberStyleRec)) {}
    int32_t FindOrAddStyle(const TRtNumberStyleRec& rec);
    const TRtNumberStyleRec* FindByNumber(int32_t number) const;
};

struct TRtFootnote {
    uint8_t Kind = 0;
    int32_t Number = 0;
    uint16_t Id = 0;
    std::string Text;
    std::string AltText;
    uint8_t Flag = 0;
};

struct TRtParFormat {
    TParProps Props;
    std::string Name;
    uint8_t Number = 0;
};

}  // namespace richtext
