#include "data/test_file.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "data/test_model.h"
#include "data/text_utils.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace data {

std::string AutoSaveOfFile;
bool PendingSaveRequest = false;

namespace {

using fw::IntToStr;

std::string I(int64_t n) { return IntToStr(n); }

// One question or section key set: reads with the file's defaults, writes in file forms.
struct Store {
    TMemIniFile2& ini;
    std::string section;

    std::string Text(const std::string& key, const std::string& def) {
        return ReadEscapedString(ini, section, key, def);
    }
    int32_t Int(const std::string& key, const std::string& def) {
        return SafeStrToInt(ini.ReadString(section, key, def));
    }
    double Real(const std::string& key, const std::string& def) {
        return SafeStrToFloat(ini.ReadString(section, key, def));
    }
    bool Bool(const std::string& key, bool def) { return ini.ReadBool(section, key, def); }

    void PutText(const std::string& key, const std::string& value) { WriteEscapedString(ini, section, key, value); }
    void PutInt(const std::string& key, int64_t value) { ini.WriteString(section, key, IntToStr(value)); }
    void PutReal(const std::string& key, double value) { ini.WriteString(section, key, FloatText(value)); }
    void PutBool(const std::string& key, bool value) { ini.WriteBool(section, key, value); }
};

// Damaged counts: a stated count of versions or variables beyond the highest one the file
// holds reads at most this many empty items past it, so that a few bytes of a broken file
// cannot ask for millions of them.
constexpr int kSpareVersions = 4;
constexpr int kSpareVariables = 4;

int CountPresent(int stated, int cap, int present, int margin) {
    const int n = std::clamp(stated, 0, cap);
    return n <= present ? n : std::min(n, std::max(present, margin));
}

// The highest n of keys "<prefix><n>" in a section, 0 when none.
int HighestNumberedKey(const std::vector<std::string>& keys, const std::string& prefix) {
    int64_t best = 0;
    for (const std::string& key : keys) best = std::max(best, NumberAfterPrefix(key, prefix));
    return static_cast<int>(std::min<int64_t>(best, INT32_MAX));
}

// The largest section or question number a test file is read up to.
constexpr int kMaxTestItems = 10000;

// What a test file holds: its section numbers (a [Section<s>] or any question of it) and, per
// section, the numbers of its questions ([<s>Quest<q>]), each in order.
struct PresentTestItems {
    std::map<int64_t, std::vector<int64_t>> sections;

    explicit PresentTestItems(TMemIniFile& ini) {
        std::vector<std::string> names;
        ini.ReadSections(names);
        std::map<int64_t, std::set<int64_t>> found;
        for (const std::string& name : names) {
            const int64_t s = NumberAfterPrefix(name, "Section");
            if (s >= 1 && s <= kMaxTestItems) {
                found[s];
                continue;
            }
            int64_t q = 0, section = 0;
            const size_t digits = NumberAt(name, 0, section);
            if (digits == 0 || section < 1 || section > kMaxTestItems) continue;
            q = NumberAfterPrefix(std::string_view(name).substr(digits), "Quest");
            if (q < 1 || q > kMaxTestItems) continue;
            found[section].insert(q);
        }
        for (const auto& [s, questions] : found) sections[s].assign(questions.begin(), questions.end());
    }
    std::vector<int64_t> SectionNumbers() const {
        std::vector<int64_t> numbers;
        for (const auto& [s, questions] : sections) numbers.push_back(s);
        return numbers;
    }
    const std::vector<int64_t>& QuestionsOf(int64_t s) const {
        static const std::vector<int64_t> none;
        auto it = sections.find(s);
        return it == sections.end() ? none : it->second;
    }
};

// The sections of a test file a reader takes (its count bounds them) and, per section, the
// questions its own count bounds.
std::vector<int64_t> SectionsToRead(TMemIniFile& ini, const PresentTestItems& present) {
    return RecordsToRead(ReadStatedCount(ini, "Main", "NumberSections"), present.SectionNumbers(), 1);
}

std::vector<int64_t> QuestionsToRead(TMemIniFile& ini, const PresentTestItems& present, int64_t s) {
    return RecordsToRead(ReadStatedCount(ini, "Section" + I(s), "NQ"), present.QuestionsOf(s), 1);
}

bool IsPuzzle(const questionfields& q) { return q.QT == qtCrossword || q.QT == qtWordFind; }
bool HasMatchTexts(const questionfields& q) { return q.QT == qtMatching || q.QT == qtCrossword; }
int AnswerCount(const questionfields& q) { return std::clamp(q.QC, 0, kMaxAnswers); }
using fw::U;

void WriteQuestion(Store st, const questionfields& q) {
    st.PutBool("RANDQ", q.RANDQ);
    st.PutInt("UOEEE", q.UOEEE);
    st.PutInt("QT", q.QT);
    st.PutText("QS", q.QS);
    st.PutInt("QC", q.QC);
    st.PutInt("QSP", q.QSP);
    st.PutReal("QP", q.QP);
    st.PutText("QAM", q.QAM);
    st.PutText("TAFN", q.TAFN);
    st.PutInt("TAFS", q.TAFS);
    st.PutBool("NORA", q.NORA);
    st.PutBool("EOL", q.EOL);
    st.PutBool("EPL", q.EPL);
    st.PutBool("EOL2", q.EOL2);
    st.PutInt("ESW", q.ESW);
    st.PutInt("EMW", q.EMW);
    st.PutInt("ENR", q.ENR);
    st.PutInt("PVIEW1", q.PVIEW1);
    st.PutBool("PVIEW2", q.PVIEW2);
    st.PutInt("PVIEW3", q.PVIEW3);
    st.PutText("FILLINA", q.FILLINA);
    st.PutInt("MRO1", q.MRO1);
    st.PutText("MRO2", q.MRO2);
    st.PutText("MRO2a", q.MRO2a);
    st.PutInt("MRO3", q.MRO3);
    const int count = AnswerCount(q);
    if (q.MRO1 == 1) {
        for (int v = 1; v <= q.MRO3; ++v) {
            const DupeQuestionType* ver = v <= static_cast<int>(q.Versions.size()) ? &q.Versions[U(v - 1)] : nullptr;
            for (int j = 1; j <= count; ++j) {
                std::string k = "MRA" + I(v) + "_QC" + I(j);
                st.PutInt(k + "TA", ver ? ver->TA[U(j)] : 0);
                st.PutText(k + "ANS", ver ? ver->ANS[U(j)] : std::string());
                if (HasMatchTexts(q)) st.PutText(k + "ANM", ver ? ver->ANM[U(j)] : std::string());
            }
            st.PutText("QRANS_" + I(v), U(v - 1) < q.QRANS_.size() ? q.QRANS_[U(v - 1)] : std::string());
        }
        const int vars = q.VariableCount();
        st.PutInt("MRO4", vars);
        for (int i = 1; i <= vars; ++i) {
            size_t x = U(i - 1);
            st.PutInt("MRO4A_" + I(i), q.MRO4A_[x]);
            st.PutReal("MRO4B_" + I(i), q.MRO4B_[x]);
            st.PutReal("MRO4C_" + I(i), q.MRO4C_[x]);
            st.PutBool("MRO4D_" + I(i), q.MRO4D_[x] != 0);
            st.PutBool("MRO5D_" + I(i), q.MRO5D_[x] != 0);
            st.PutText("MRO6F_" + I(i), q.MRO6F_[x]);
            st.PutText("MRO6G_" + I(i), q.MRO6G_[x]);
        }
        const int values = vars * std::max(0, q.MRO3);
        for (int k = 1; k <= values; ++k)
            st.PutReal("MRO4E_" + I(k), U(k - 1) < q.MRO4E_.size() ? q.MRO4E_[U(k - 1)] : 0.0);
    }
    if (IsPuzzle(q)) {
        st.PutInt("CR_COLOR", q.CR_COLOR);
        st.PutBool("CR_CER", q.CR_CER);
        st.PutBool("CR_CCW", q.CR_CCW);
        st.PutInt("MWAC", q.MWAC);
    }
    if (q.CR_CCW) {
        st.PutInt("CR_CL", q.CR_CL);
        st.PutInt("CR_NR", q.CR_NR);
        st.PutInt("CR_NC", q.CR_NC);
        for (int j = 1; j <= count; ++j) {
            TWordPlacement p = U(j - 1) < q.Placements.size() ? q.Placements[U(j - 1)] : TWordPlacement{};
            std::string k = "CR_" + I(j);
            st.PutInt(k + "WS1", p.WS1);
            st.PutInt(k + "WS2", p.WS2);
            st.PutInt(k + "WS3", p.WS3);
            st.PutInt(k + "WS4", p.WS4);
            st.PutBool(k + "WS5", p.WS5);
            // The generator's direction code, so diagonal and reversed words come back as placed.
            st.PutInt(k + "WSD", p.Direction);
        }
    }
    for (int j = 1; j <= count; ++j) {
        std::string k = "QC" + I(j);
        st.PutInt(k + "TA", q.TA[U(j)]);
        st.PutText(k + "ANS", q.ANS[U(j)]);
        if (HasMatchTexts(q)) st.PutText(k + "ANM", q.ANM[U(j)]);
    }
}

void ReadQuestion(Store st, questionfields& q) {
    const std::string fontName = GlobalSetup.DFFN;
    const std::string fontSize = IntToStr(GlobalSetup.DFSI);
    q.RANDQ = st.Bool("RANDQ", false);
    q.UOEEE = st.Int("UOEEE", "0");
    q.QT = st.Int("QT", "0");
    q.QS = st.Text("QS", "0");
    // At most 100 answers, never fewer than none.
    q.QC = std::clamp(st.Int("QC", "0"), 0, kMaxAnswers);
    q.QSP = st.Int("QSP", "0");
    q.QP = st.Real("QP", "0.0");
    q.QAM = st.Text("QAM", "");
    q.TAFN = st.Text("TAFN", fontName);
    q.TAFS = st.Int("TAFS", fontSize);
    q.NORA = st.Bool("NORA", false);
    q.EOL = st.Bool("EOL", false);
    q.EPL = st.Bool("EPL", true);
    q.EOL2 = st.Bool("EOL2", false);
    q.ESW = st.Int("ESW", "0");
    q.EMW = st.Int("EMW", "0");
    q.ENR = st.Int("ENR", "6");
    q.PVIEW1 = st.Int("PVIEW1", "1");
    q.PVIEW2 = st.Bool("PVIEW2", true);
    q.PVIEW3 = st.Int("PVIEW3", "0");
    q.FILLINA = st.Text("FILLINA", "");
    q.MRO1 = st.Int("MRO1", "0");
    q.MRO2 = st.Text("MRO2", "");
    q.MRO2a = st.Text("MRO2a", "");
    q.MRO3 = st.Int("MRO3", "0");
    if (q.PVIEW1 != -1 && (q.PVIEW1 < 1 || q.PVIEW1 > 15)) q.PVIEW1 = 1;
    if (!FontInstalled(q.TAFN)) {
        q.TAFN = GlobalSetup.DFFN;
        q.TAFS = GlobalSetup.DFSI;
    }
    const int count = q.QC;
    // Counts decide how many keys are read; keep them to what a test can hold and to what
    // the question's section holds (every version writes its QRANS_ key, every variable its
    // MRO4A_ key).
    std::vector<std::string> keys;
    st.ini.ReadSection(st.section, keys);
    const int versions = CountPresent(q.MRO3, 1000, HighestNumberedKey(keys, "QRANS_"), kSpareVersions);
    const int vars = CountPresent(st.Int("MRO4", "0"), 1000, HighestNumberedKey(keys, "MRO4A_"), kSpareVariables);
    // Random versions are what printing, posting and grading multiply a question by.
    if (q.MRO1 == 1 && q.MRO3 > versions) q.MRO3 = versions;
    q.SetVariableCount(vars);
    q.Versions.assign(U(versions), DupeQuestionType{});
    q.QRANS_.assign(U(versions), std::string());
    q.MRO4E_.assign(U(vars * versions), 0.0);
    for (int v = 1; v <= versions; ++v) {
        DupeQuestionType& ver = q.Versions[U(v - 1)];
        for (int j = 1; j <= count; ++j) {
            std::string k = "MRA" + I(v) + "_QC" + I(j);
            ver.TA[U(j)] = st.Int(k + "TA", "0");
            ver.ANS[U(j)] = st.Text(k + "ANS", "0");
            ver.ANM[U(j)] = st.Text(k + "ANM", "");
        }
        q.QRANS_[U(v - 1)] = st.Text("QRANS_" + I(v), "0");
    }
    for (int i = 1; i <= vars; ++i) {
        size_t x = U(i - 1);
        q.MRO4A_[x] = st.Int("MRO4A_" + I(i), "0");
        q.MRO4B_[x] = st.Real("MRO4B_" + I(i), "0");
        q.MRO4C_[x] = st.Real("MRO4C_" + I(i), "0");
        q.MRO4D_[x] = st.Bool("MRO4D_" + I(i), true) ? 1 : 0;
        q.MRO5D_[x] = st.Bool("MRO5D_" + I(i), true) ? 1 : 0;
        q.MRO6F_[x] = st.Text("MRO6F_" + I(i), "");
        q.MRO6G_[x] = st.Text("MRO6G_" + I(i), "");
    }
    for (int k = 1; k <= vars * versions; ++k) q.MRO4E_[U(k - 1)] = st.Real("MRO4E_" + I(k), "0");

    q.CR_CCW = false;
    q.PuzzleFlag = 0;
    q.MWAC = 25;
    q.Placements.clear();
    if (IsPuzzle(q)) {
        q.CR_CCW = st.Bool("CR_CCW", false);
        q.CR_COLOR = st.Int("CR_COLOR", "0");
        q.CR_CER = st.Bool("CR_CER", false);
        q.MWAC = st.Int("MWAC", "25");
        if (q.CR_CCW) {
            q.CR_CL = st.Int("CR_CL", "0");
            q.CR_NR = st.Int("CR_NR", "0");
            q.CR_NC = st.Int("CR_NC", "0");
            if (q.CR_CL == 0 || q.CR_NR == 0 || q.CR_NC == 0) q.CR_CCW = false;
            q.Placements.assign(U(count), TWordPlacement{});
            for (int j = 1; j <= count; ++j) {
                TWordPlacement& p = q.Placements[U(j - 1)];
                std::string k = "CR_" + I(j);
                p.WS1 = st.Int(k + "WS1", "0");
                p.WS2 = st.Int(k + "WS2", "0");
                p.WS3 = st.Int(k + "WS3", "0");
                p.WS4 = st.Int(k + "WS4", "0");
                p.WS5 = st.Bool(k + "WS5", false);
                p.Direction = st.Int(k + "WSD", "0");
                if (p.WS4 < 1 || p.WS4 > count) q.CR_CCW = false;
            }
        }
    }
    for (int j = 1; j <= count; ++j) {
        std::string k = "QC" + I(j);
        q.TA[U(j)] = st.Int(k + "TA", "0");
        q.ANS[U(j)] = st.Text(k + "ANS", "0");
        q.ANM[U(j)] = st.Text(k + "ANM", "");
    }
}


}  // namespace

std::string AutoSaveTestPath() { return ProgramFolder() + "ASAVETST.TST"; }
std::string DataBankTestPath() { return ProgramFolder() + "DATABANK.TST"; }

TDamagedOriginal& DamagedTestOriginal() {
    static TDamagedOriginal original;
    return original;
}

bool SaveTestFile() {
    const bool autoSave = fw::SameText(CurrentTestFile, AutoSaveTestPath());
    if (!DamagedTestOriginal().KeepBeforeReplacing(CurrentTestFile)) return false;
    if (!autoSave) {
        RefreshCurrentTestIndex(TestIndex);
        if (CurrentTestIndex == -1)
            AddCurrentToIndex(TestIndex, CurrentTest.TestName, CurrentTest.TestCategory);
        else
            SetIndexEntryFromCurrent(TestIndex, CurrentTestIndex, CurrentTest.TestName, CurrentTest.TestCategory);
    }
    try {
        std::unique_ptr<TMemIniFile2> ini = TMemIniFile2::Create(CurrentTestFile);
        if (!ini) return false;
        // The file is updated in place and nothing is erased: sections and questions past the
        // counts (a deleted section, a question moved out) and keys this save does not write
        // (the random versions of a question whose random numbers were turned off) stay, as
        // the counts bound what a reader takes.
        Store main{*ini, "Main"};
        if (autoSave) main.PutText("AUTOSAVEOF", AutoSaveOfFile);
        std::vector<sectiontype*> sections = SectionList(CurrentTest);
        main.PutInt("NumberSections", static_cast<int64_t>(sections.size()));
        main.PutText("TestName", CurrentTest.TestName);
        main.PutText("TestCategory", CurrentTest.TestCategory);
        main.PutText("TestHeader", CurrentTest.TestHeader);
        main.PutText("TestDate", CurrentTest.TestDate);
        main.PutText("SHARE_GL", CurrentTest.SHARE_GL);
        main.PutText("SHARE_SU", CurrentTest.SHARE_SU);
        main.PutBool("SHARE", CurrentTest.SHARE);
        main.PutBool("PTOI", CurrentTest.PTOI);
        main.PutBool("GIVA", CurrentTest.GIVA);
        main.PutBool("MATA", CurrentTest.MATA);
        main.PutReal("TM", CurrentTest.TM);
        main.PutReal("BM", CurrentTest.BM);
        main.PutReal("LM", CurrentTest.LM);
        main.PutReal("RM", CurrentTest.RM);
        for (size_t i = 0; i < CurrentTest.F.size(); ++i) main.PutText("F" + I(static_cast<int64_t>(i + 1)), CurrentTest.F[i]);
        main.PutInt("NF", static_cast<int64_t>(CurrentTest.F.size()));
        for (size_t s = 0; s < sections.size(); ++s) {
            const sectiontype& sec = *sections[s];
            std::string sn = I(static_cast<int64_t>(s + 1));
            Store st{*ini, "Section" + sn};
            st.PutText("N", sec.N);
            st.PutText("D", sec.D);
            st.PutBool("UP", sec.UP);
            st.PutBool("DB", sec.DB);
            st.PutReal("P", sec.P);
            st.PutText("SSFN", sec.SSFN);
            st.PutInt("SSFS", sec.SSFS);
            std::vector<questiontype*> questions = QuestionList(sec);
            st.PutInt("NQ", static_cast<int64_t>(questions.size()));
            for (size_t q = 0; q < questions.size(); ++q)
                WriteQuestion(Store{*ini, sn + "Quest" + I(static_cast<int64_t>(q + 1))}, *questions[q]);
        }
        TMemIniFile2::SaveAndFree(ini);
    } catch (const fw::Exception& e) {
        const std::string why = fw::WriteFailureReason();
        fw::ShowMessage("Could not save the test to " + CurrentTestFile + ": " + (why.empty() ? e.Message : why));
        return false;
    }
    if (!autoSave) DamagedTestOriginal().Written(TDocumentKind::dkTest, CurrentTestFile);
    if (!autoSave) CopyTest(CurrentTest, SavedTestCopy, true);
    return true;
}

bool AutoSaveTest() {
    AutoSaveOfFile = CurrentTestFile;
    std::string keep = CurrentTestFile;
    CurrentTestFile = AutoSaveTestPath();
    bool ok = SaveTestFile();
    CurrentTestFile = keep;
    return ok;
}

bool LoadTestFile(bool askSave) {
    if (askSave) {
        bool cancel = false;
        if (UiPorts().AskSaveChanges)
            UiPorts().AskSaveChanges(cancel);
        else
            AskSaveTestChanges(cancel);
        if (cancel) return false;
    }
    std::string path = fw::ResolvePathNoCase(CurrentTestFile);
    if (!fw::FileExists(path)) {
        fw::ShowMessage("The test file " + CurrentTestFile + " could not be found.");
        return false;
    }
    std::unique_ptr<TMemIniFile2> ini;
    std::string bytes;
    try {
        if (!fw::ReadFileBytes(path, bytes)) throw fw::EFOpenError("Cannot open file \"" + path + "\"");
        ini = std::make_unique<TMemIniFile2>("");
        ini->LoadFromText(bytes);
    } catch (const fw::Exception& e) {
        fw::ShowMessage("Could not read the test file " + CurrentTestFile + ": " + e.Message);
        return false;
    }
    DamagedTestOriginal().Forget();
    DiscardUndoCopy();
    RefreshCurrentTestIndex(TestIndex);
    CurrentTest.F.clear();
    ClearTest(CurrentTest);
    Store main{*ini, "Main"};
    CurrentTest.TestName = main.Text("TestName", "");
    CurrentTest.TestCategory = main.Text("TestCategory", "");
    CurrentTest.TestHeader = main.Text("TestHeader", "");
    CurrentTest.TestDate = main.Text("TestDate", TodayText());
    CurrentTest.SHARE_GL = main.Text("SHARE_GL", "");
    CurrentTest.SHARE_SU = main.Text("SHARE_SU", "");
    CurrentTest.SHARE = main.Bool("SHARE", false);
    CurrentTest.PTOI = main.Bool("PTOI", false);
    CurrentTest.GIVA = main.Bool("GIVA", false);
    CurrentTest.MATA = main.Bool("MATA", false);
    CurrentTest.TM = main.Real("TM", "0.75");
    CurrentTest.BM = main.Real("BM", "0.75");
    CurrentTest.LM = main.Real("LM", "0.75");
    CurrentTest.RM = main.Real("RM", "0.75");
    int nf = std::clamp(main.Int("NF", "0"), 0, 10000);
    for (int i = 1; i <= nf; ++i) CurrentTest.F.push_back(main.Text("F" + I(i), ""));
    // The sections and questions the counts state are read (a deleted one left past its count
    // is not); none is made up from a count. A count that cannot bound them (missing, not a
    // number, negative) leaves every one the file holds to be read.
    const PresentTestItems present(*ini);
    std::unique_ptr<sectiontype>* tail = &CurrentTest.Sections;
    for (const int64_t s : SectionsToRead(*ini, present)) {
        auto sec = std::make_unique<sectiontype>();
        Store st{*ini, "Section" + I(s)};
        sec->N = st.Text("N", "");
        sec->D = st.Text("D", "");
        sec->UP = st.Bool("UP", false);
        sec->DB = st.Bool("DB", false);
        sec->P = st.Real("P", "0.0");
        sec->SSFN = st.Text("SSFN", GlobalSetup.DFFN);
        sec->SSFS = st.Int("SSFS", IntToStr(GlobalSetup.DFSI));
        std::unique_ptr<questiontype>* qtail = &sec->Questions;
        for (const int64_t q : QuestionsToRead(*ini, present, s)) {
            auto question = std::make_unique<questiontype>();
            ReadQuestion(Store{*ini, I(s) + "Quest" + I(q)}, *question);
            *qtail = std::move(question);
            qtail = &(*qtail)->Next;
        }
        *tail = std::move(sec);
        tail = &(*tail)->Next;
    }
    // Reading never changes the file, so it is not written back.
    const TDocumentCheck check = CheckDocument(TDocumentKind::dkTest, *ini);
    ini.reset();
    ResetSelectionFlags(false, false);
    CopyTest(CurrentTest, SavedTestCopy, true);
    // A test that reads short says so; its original is kept beside it at the first save.
    DamagedTestOriginal().HoldWhenDamaged(TDocumentKind::dkTest, CurrentTestFile, std::move(bytes), check);
    return true;
}

void CheckTestFile(TMemIniFile& ini, TDocumentCheck& check) {
    if (!ini.HasSection("Main")) {
        check.NotOfKind("it is not a test file", "nothing that belongs to a test");
        return;
    }
    const PresentTestItems present(ini);
    const std::vector<int64_t> sections = SectionsToRead(ini, present);
    check.CountedUpTo("sections", ReadStatedCount(ini, "Main", "NumberSections"), static_cast<int64_t>(sections.size()));
    // Questions are counted per section, and told as one number for the test: the sum of the
    // counts the sections state (the first negative one when one is).
    TStatedCount total{true, true, 0};
    bool negative = false;
    int64_t read = 0;
    std::string fault;
    for (const int64_t s : sections) {
        const TStatedCount nq = ReadStatedCount(ini, "Section" + I(s), "NQ");
        const int64_t held = static_cast<int64_t>(QuestionsToRead(ini, present, s).size());
        if (fault.empty()) fault = CountFault("questions", nq, held);
        total.Present = total.Present && nq.Present;
        total.Readable = total.Readable && nq.Readable;
        if (!negative) total.Value = nq.Value < 0 ? nq.Value : total.Value + nq.Value;
        negative = negative || nq.Value < 0;
        read += held;
    }
    check.Found(fault);
    const std::string questions = CountReadText("questions", total, read);
    check.WhatWasRead = check.WhatWasRead.empty() ? questions : questions + ", " + check.WhatWasRead;
}

void StartNewTest() {
    DiscardUndoCopy();
    CurrentTestFile = NewTestPath();
    ClearTest(CurrentTest);
    MakeUniqueFileName(TestIndex, CurrentTestFile, NewTestPath(), NewTestPath(), ".TST");
}

namespace {

bool QuestionsDiffer(const questionfields& a, const questionfields& b) {
    if (a.TAFN != b.TAFN || a.TAFS != b.TAFS || a.EOL != b.EOL || a.FILLINA != b.FILLINA || a.EPL != b.EPL ||
        a.EOL2 != b.EOL2 || a.ESW != b.ESW || a.EMW != b.EMW || a.ENR != b.ENR || a.CR_COLOR != b.CR_COLOR)
        return true;
    if (a.QT == qtCrossword) {
        if (a.CR_CCW != b.CR_CCW || a.MWAC != b.MWAC || a.CR_CL != b.CR_CL || a.CR_NR != b.CR_NR ||
            a.CR_NC != b.CR_NC || a.Placements.size() != b.Placements.size())
            return true;
    }
    if (a.QT == qtWordFind && (a.CR_CCW != b.CR_CCW || a.MWAC != b.MWAC)) return true;
    // The shuffled flag and the question editor's order and layout settings are kept in the
    // file too: a change to one alone must not be dropped when the editor closes.
    if (a.RANDQ != b.RANDQ || a.NORA != b.NORA || a.PVIEW1 != b.PVIEW1 || a.PVIEW2 != b.PVIEW2 ||
        a.PVIEW3 != b.PVIEW3)
        return true;
    if (a.CR_CCW && a.Placements != b.Placements) return true;
    if (a.MRO1 != b.MRO1) return true;
    if (a.MRO1 == 1) {
        if (a.MRO2 != b.MRO2 || a.MRO2a != b.MRO2a || a.MRO3 != b.MRO3 || a.Versions.size() != b.Versions.size() ||
            a.MRO4A_ != b.MRO4A_ || a.MRO4B_ != b.MRO4B_ || a.MRO4C_ != b.MRO4C_ || a.MRO4D_ != b.MRO4D_ ||
            a.MRO6F_ != b.MRO6F_ || a.MRO6G_ != b.MRO6G_ || a.MRO5D_ != b.MRO5D_ || a.MRO4E_ != b.MRO4E_ ||
            a.QRANS_ != b.QRANS_)
            return true;
    }
    if (a.QT != b.QT || a.QS != b.QS || a.UOEEE != b.UOEEE || a.QAM != b.QAM || a.QC != b.QC || a.QSP != b.QSP)
        return true;
    if (a.QSP == 0 && a.QP != b.QP) return true;
    for (int j = 1; j <= AnswerCount(a); ++j)
        if (a.TA[U(j)] != b.TA[U(j)] || a.ANS[U(j)] != b.ANS[U(j)] || a.ANM[U(j)] != b.ANM[U(j)]) return true;
    return false;
}

}  // namespace

bool IsTestModified() {
    const testtype& a = CurrentTest;
    const testtype& b = SavedTestCopy;
    if (a.F != b.F || ForceTestModified) return true;
    if (a.SHARE != b.SHARE || a.SHARE_GL != b.SHARE_GL || a.SHARE_SU != b.SHARE_SU || a.TestName != b.TestName ||
        a.TestCategory != b.TestCategory || a.TM != b.TM || a.GIVA != b.GIVA || a.MATA != b.MATA || a.BM != b.BM ||
        a.LM != b.LM || a.RM != b.RM || a.TestHeader != b.TestHeader)
        return true;
    if (!a.Sections) return b.Sections != nullptr;
    const sectiontype* cs = b.Sections.get();
    for (const sectiontype* s = a.Sections.get(); s; s = s->Next.get(), cs = cs->Next.get()) {
        if (!cs) return true;
        if (s->N != cs->N || s->D != cs->D || s->UP != cs->UP || s->P != cs->P || s->DB != cs->DB ||
            s->SSFN != cs->SSFN || s->SSFS != cs->SSFS)
            return true;
        const questiontype* cq = cs->Questions.get();
        for (const questiontype* q = s->Questions.get(); q; q = q->Next.get(), cq = cq->Next.get()) {
            if (!cq) return true;
            if (QuestionsDiffer(*q, *cq)) return true;
        }
        if (cq) return true;
    }
    return cs != nullptr;
}

void AskSaveTestChanges(bool& cancel) {
    if (!IsTestModified()) return;
    int answer = fw::IDYES;
    if (PendingSaveRequest) {
        PendingSaveRequest = false;
    } else {
        answer = fw::MessageBox("Do you want to save the changes you made to " + CurrentTest.TestName + "?",
                                fw::ApplicationTitle(), fw::MB_YESNOCANCEL | fw::MB_ICONQUESTION);
    }
    if (answer == fw::IDCANCEL) {
        cancel = true;
        return;
    }
    if (answer != fw::IDYES) return;
    if (CurrentTest.PTOI &&
        fw::MessageBox("This exam has already been posted to the Internet. If you save these changes, it will "
                       "impact the scores of student who take the exam posted on the Internet.  Are you sure you "
                       "want to do this?",
                       fw::ApplicationTitle(), fw::MB_YESNO | fw::MB_ICONWARNING) != fw::IDYES) {
        cancel = true;
        return;
    }
    // A file under the placeholder name, wherever it lies, is not the teacher's own test yet:
    // it is saved only under a name chosen in Save As.
    bool saved;
    if (fw::SameText(fw::ExtractFileName(CurrentTestFile), fw::ExtractFileName(NewTestPath())))
        saved = UiPorts().SaveTestAs ? UiPorts().SaveTestAs() : false;
    else
        saved = SaveTestFile();
    // The auto-save copy is dropped only once the test is safely saved.
    if (saved) fw::DeleteFile(AutoSaveTestPath());
    else cancel = true;
}

}  // namespace data
