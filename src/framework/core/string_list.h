#pragma once
// String lists of the class library. TStrings is the abstract list of cp1252 lines with an
// object pointer per line, the text forms (Text, CommaText, DelimitedText), name=value pairs
// and file I/O; TStringList keeps the lines in memory and adds sorting, duplicate control
// and change events. Controls (memo lines, list-box items) derive their own TStrings.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/component.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"

namespace fw {

class TStrings : public TPersistent {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    std::string ClassName() const override { return "TStrings"; }

    // --- the primitives a descendant supplies ---
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s);  // default: Delete + InsertObject
    virtual void* GetObject(int index) const;           // default: nullptr
    virtual void PutObject(int index, void* object);    // default: ignored
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void InsertObject(int index, const std::string& s, void* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const std::string& s);              // appends; returns the index
    virtual int AddObject(const std::string& s, void* object);
    virtual int IndexOf(const std::string& s) const;    // CompareStrings; -1 when absent
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);
    void Assign(const TPersistent& source) override;

    // --- property forms ---
    std::string Strings(int index) const { return Get(index); }
    void SetStrings(int index, const std::string& s) { Put(index, s); }
    std::string operator[](int index) const { return Get(index); }
    void* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, void* object) { PutObject(index, object); }
    // Integer tags stored in the object slot.
    intptr_t ObjectTag(int index) const { return reinterpret_cast<intptr_t>(GetObject(index)); }
    void SetObjectTag(int index, intptr_t tag) { PutObject(index, reinterpret_cast<void*>(tag)); }
    int AddTagged(const std::string& s, intptr_t tag) { return AddObject(s, reinterpret_cast<void*>(tag)); }
    int IndexOfObject(const void* object) const;

    // Every line followed by CR LF. SetText splits on CR LF, CR or LF (a final line break
    // adds no empty line).
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    // Lines separated by ",", a line quoted with '"' (inner quotes doubled) when it holds a
    // character up to space, a comma or a quote; a list of one empty line gives a pair of quotes.
    std::string CommaText() const;
    void SetCommaText(const std::string& text);
    // As CommaText with Delimiter and QuoteChar. Reading splits on the delimiter and on any
    // character up to space outside quotes.
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& text);
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char c) { delimiter_ = c; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char c) { quoteChar_ = c; }

    // name=value lines. Names compare with CompareStrings.
    std::string Names(int index) const;
    std::string Values(const std::string& name) const;
    // Empty value deletes the line; a new name is appended.
    void SetValues(const std::string& name, const std::string& value);
    std::string ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const std::string& value);
    int IndexOfName(const std::string& name) const;
    char NameValueSeparator() const { return '='; }

    void AddStrings(const TStrings& strings);
    void Append(const std::string& s) { Add(s); }
    bool Equals(const TStrings& other) const;

    // Bytes exactly as stored: lines separated by CR LF, every line ended.
    void LoadFromFile(const std::string& fileName);   // EFOpenError when it cannot be read
    void SaveToFile(const std::string& fileName) const;  // atomic; EFCreateError on failure
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;

    // Nested BeginUpdate/EndUpdate suspend change notification until the outermost end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Text comparison used by IndexOf / IndexOfName; TStringList honours CaseSensitive.
    // As AnsiCompareText: cp1252 letters with accents sort with their base letters, case aside.
    virtual int CompareStrings(const std::string& s1, const std::string& s2) const;

protected:
    virtual void SetUpdateState(bool updating);
    [[noreturn]] void Error(const std::string& message, int index) const;
    std::string JoinDelimited(char delimiter, char quote) const;
    void SplitDelimited(const std::string& text, char delimiter, char quote);

private:
    int updateCount_ = 0;
    char delimiter_ = ',';
    char quoteChar_ = '"';
};

enum class TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class TStringList;
// Negative when the line at index1 sorts before the one at index2.
using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;
    std::string ClassName() const override { return "TStringList"; }

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;      // EStringListError on a sorted list
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    void Insert(int index, const std::string& s) override;   // EStringListError on a sorted list
    void InsertObject(int index, const std::string& s, void* object) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;
    int AddObject(const std::string& s, void* object) override;
    int IndexOf(const std::string& s) const override;  // binary search when sorted
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;
    void Assign(const TPersistent& source) override;

    // Binary search on a sorted list: true and the index when found, else false and the
    // index where s would be inserted. With dupAccept, the first of equal lines.
    bool Find(const std::string& s, int& index) const;
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);
    // Stable sorts (lines that compare equal keep their order); nothing to do on a sorted list.
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& compare);

    int CompareStrings(const std::string& s1, const std::string& s2) const override;

    // Also a std-friendly view.
    std::vector<std::string> ToVector() const;

    std::function<void(TPersistent* sender)> OnChange;
    std::function<void(TPersistent* sender)> OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        std::string s;
        void* obj = nullptr;
    };
    void CheckIndex(int index, bool allowEnd) const;
    void InsertItem(int index, const std::string& s, void* object);
    void SortItems(const TStringListSortCompare& compare);
    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
};

}  // namespace fw
