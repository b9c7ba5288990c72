// Text buffers: words of a text one by one, replacing in an edit, counting words.
#include <gtest/gtest.h>

#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
#include "spell/text_buffers.h"

namespace text_buffers_test {

namespace {

struct Word {
    std::string text;
    bool allDigits;
    friend bool operator==(const Word&, const Word&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Word& w) { return os << w.text << (w.allDigits ? "#" : ""); }
};

std::vector<Word> Words(spell::TAbsBuffer& buffer) {
    std::vector<Word> words;
    for (std::string w = buffer.GetNextWord(); !w.empty(); w = buffer.GetNextWord())
        words.push_back({w, buffer.AllDigits});
    return words;
}

}  // namespace

TEST(TextBuffer, WordsOfATextOneByOne) {
    struct Row {
        std::string text;
        bool html;
        std::vector<Word> words;
    } rows[] = {
        {"don't stop", false, {{"don't", false}, {"stop", false}}},
        {"well-known fact", false, {{"well", false}, {"known", false}, {"fact", false}}},
        {"a <b>bold</b> word", true, {{"a", false}, {"bold", false}, {"word", false}}},
        {"a <b>bold</b> word", false, {{"a", false}, {"b", false}, {"bold", false}, {"b", false}, {"word", false}}},
        {"<p unclosed words", true, {}},
        {"2024 12ab", false, {{"2024", true}, {"12ab", false}}},
        {"     ", false, {}},
        {"", false, {}},
        {"caf\xE9 na\xEFve", false, {{"caf\x82", false}, {"na\x8Bve", false}}},  // cp1252 in, cp437 out
        {std::string(50, 'x') + " then " + std::string(70, 'y') + ",end", false, {{"then", false}, {"end", false}}},
        {std::string(49, 'x'), false, {{std::string(49, 'x'), false}}},
    };
    for (const Row& r : rows) {
        auto buffer = spell::TPCharBuffer::CreateFromText(r.text);
        buffer->SupportHTML = r.html;
        EXPECT_EQ(Words(*buffer), r.words) << r.text;
    }
}

TEST(TextBuffer, WordPositionsAndBackToWordStart) {
    auto buffer = spell::TPCharBuffer::CreateFromText("one  three");
    EXPECT_EQ(buffer->GetNextWord(), "one");
    EXPECT_EQ(buffer->WordStart, 1);
    EXPECT_EQ(buffer->WordEnd, 4);
    EXPECT_EQ(buffer->GetNextWord(), "three");
    EXPECT_EQ(buffer->WordStart, 6);
    EXPECT_EQ(buffer->WordEnd, 11);
    buffer->Position = 8;  // inside "three"
    buffer->BackToWordStart();
    EXPECT_EQ(buffer->GetNextWord(), "three");
}

class EditBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::EnsureApplication();
        form = std::make_unique<fw::TForm>(nullptr);
    }
    template <class T>
    T* Add(const std::string& text) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(0, 0, 300, 100);
        c->SetText(text);
        return c;
    }
    std::unique_ptr<fw::TForm> form;
};

TEST_F(EditBufferTest, ReplacingGoesOnRightAfterTheNewWord) {
    auto* edit = Add<fw::TEdit>("one two three");
    spell::TCEBuffer buffer(edit);
    EXPECT_EQ(buffer.GetNextWord(), "one");
    EXPECT_EQ(buffer.GetNextWord(), "two");
    buffer.SelectWord();
    EXPECT_EQ(edit->SelText(), "two");
    buffer.ReplaceWord("seven");
    EXPECT_EQ(edit->Text(), "one seven three");
    EXPECT_EQ(buffer.Position, 10);
    EXPECT_EQ(buffer.GetNextWord(), "three");
    EXPECT_EQ(buffer.GetNextWord(), "");
}

TEST_F(EditBufferTest, MemoLinesAndSelection) {
    auto* memo = Add<fw::TMemo>("first line\r\nsecond caf\xE9");
    spell::TCEBuffer buffer(memo);
    std::vector<std::string> words;
    for (int i = 0; i < 4; ++i) words.push_back(buffer.GetNextWord());
    EXPECT_EQ(words, (std::vector<std::string>{"first", "line", "second", "caf\x82"}));
    buffer.SelectWord();
    EXPECT_EQ(memo->SelText(), "caf\xE9");
    EXPECT_EQ(spell::CaretPosition(*memo).Y, 1);

    // A memo scrolled down: the caret's line is reported where it shows, inside the memo.
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + "\r\n";
    memo->SetText(lines);
    form->Show();
    memo->SetCaretPos(fw::TPoint{0, 30});
    fw::Application->ProcessMessages();
    ASSERT_GT(memo->Perform(fw::EM_GETFIRSTVISIBLELINE), 0);
    const int top = memo->ClientToScreen(fw::TPoint{0, 0}).Y;
    const int y = spell::CaretLineScreenTop(*memo);
    EXPECT_GE(y, top);
    EXPECT_LT(y, top + memo->ClientHeight());
}

TEST_F(EditBufferTest, CountsWordsAndDifferentWords) {
    struct Row {
        std::string text;
        int words, unique;
    } rows[] = {
        {"Cat cat CAT", 3, 1},
        {"   ", 0, 0},
        {"a 1 b 1 don't", 5, 4},
    };
    for (const Row& r : rows) {
        auto* edit = Add<fw::TEdit>(r.text);
        spell::TCEBuffer buffer(edit);
        int32_t words = -1, unique = -1;
        buffer.CountWords(words, unique);
        EXPECT_EQ(words, r.words) << r.text;
        EXPECT_EQ(unique, r.unique) << r.text;
        ASSERT_NE(spell::WordForm(), nullptr);
        EXPECT_EQ(spell::WordForm()->lblWords->Caption(), std::to_string(r.words)) << r.text;
        EXPECT_EQ(spell::WordForm()->lblUniqueWords->Caption(), std::to_string(r.unique)) << r.text;
    }
    spell::WordForm()->btnOk->DoClick();
    EXPECT_FALSE(spell::WordForm()->Visible());
}

TEST_F(EditBufferTest, ClosingTheWindowWhileCountingGivesNothing) {
    auto* edit = Add<fw::TEdit>("one two three four five");
    spell::TCEBuffer buffer(edit);
    int32_t words = -1, unique = -1;
    buffer.CountWords(words, unique);  // makes the window
    ASSERT_EQ(words, 5);
    // The teacher closes the window while the next count runs.
    fw::PostMessage(spell::WordForm()->Handle(), fw::WM_CLOSE);
    buffer.CountWords(words, unique);
    EXPECT_EQ(words, 0);
    EXPECT_EQ(unique, 0);
    EXPECT_FALSE(spell::WordForm()->Visible());
}
}  // namespace text_buffers_test
