// The saves of the program, each as a case for the failure and kill harnesses: the setup file
// and its restoring from a backup at start-up, class files, test files, graded exams (written
// and merged from a download), server reply payloads and the temporary files of posts, registry
// values, zip archives, rich text, pictures (BMP, GIF and recorded metafiles), string lists and
// a grid saved with its settings and data.
#include "save_cases.h"

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/date_routines.h"
#include "data/grade_scales.h"
#include "data/graded_exams.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "framework/core/registry.h"
#include "framework/core/streams.h"
#include "framework/core/string_list.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/metafile.h"
#include "grid/datagrid/data_grid.h"
#include "image/gif_picture.h"
#include "lessons/lesson_database.h"
#include "lessons/planner_data.h"
#include "reports/report_document.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/text_io.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/engine/paint_engine.h"
#include "richtext/editor/objects/rt_embedded_objects.h"
#include "spell/dictionary.h"
#include "spell/dictionary_builder.h"
#include "gradebook/attendance_queue.h"
#include "gradebook/class_session.h"
#include "gradebook/seat_geometry.h"
#include "gradebook/enrolment_file.h"
#include "gradebook/planner_link.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "zip/components.h"

namespace saves {

DataProgram::DataProgram() {
    data::GlobalScales = data::ScaleSetType{};
    data::SetBuiltInGradeScales(data::GlobalScales);
    data::OpenSetupFile();
    data::CreateFileIndexes();
    data::LoadGlobalSettings();
}

DataProgram::~DataProgram() {
    data::SetupFile.reset();
    data::GlobalSetup = data::globalsetuptype{};
    data::GlobalScales = data::ScaleSetType{};
}

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Runs a save that raises on failure.
template <class F>
bool Raises(F&& save) {
    try {
        save();
        return false;
    } catch (const fw::Exception&) {
        return true;
    }
}

struct SetupFileRun : DataRun {
    explicit SetupFileRun(const std::string& home) : DataRun(home) {
        data::GlobalSetup.SCHN = "Old School";
        data::CloseSetupFile();
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::LoadGlobalSettings();
        data::GlobalSetup.SCHN = "Lincoln High School";
        data::GlobalSetup.A1 = std::string(2000, 'a');
    }
    std::string File() const override { return Home + "TSETUP.TST"; }
    // A failed write raises; a backup copy that cannot be made is told to the teacher in a
    // message box and leaves the file unsaved.
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        const bool raised = Raises([] { data::CloseSetupFile(); });
        return raised || !dialogs.Records().empty();
    }
};

struct ClassFileRun : DataRun {
    explicit ClassFileRun(const std::string& home) : DataRun(home), cls(data::NewClassObject()) {
        data::InitNewClass(*cls);
        cls->CLASSNAME = "Old class";
        data::SaveClassFile(*cls, File());
        cls->CLASSNAME = "Biology 2";
        fw::SetRandSeed(2026);  // the students' generated numbers: the same file on every run
        for (int i = 0; i < 30; ++i) data::AddStudent(*cls, true);
    }
    std::string File() const override { return Home + "GBOOKS/BIO.CSF"; }
    std::string Folder() const override { return Home + "GBOOKS/"; }
    bool Save() override { return Raises([this] { data::SaveClassFile(*cls, File()); }); }
    std::unique_ptr<data::gradebooktype> cls;
};

// The gradebook window's save: a registered class written through its index entry.
struct GradebookClassRun : DataRun {
    explicit GradebookClassRun(const std::string& home) : DataRun(home) {
        auto old = data::NewClassObject();
        data::InitNewClass(*old);
        old->CLASSNAME = "Old class";
        data::SaveClassFile(*old, File());
        data::AddIndexEntry(data::GbooksIndex, File(), "Old class", "");
        session.Load(File());
        session.Class()->CLASSNAME = "Chemistry 3";
        fw::SetRandSeed(2026);
        for (int i = 0; i < 30; ++i) data::AddStudent(*session.Class(), true);
        // A seating chart of the class is written with it, as the chart window leaves it.
        data::SChartType chart;
        chart.ChartName = "Lab";
        chart.StudentsPerSeat = 2;
        chart.ChartSeats = gradebook::SeatsForStudents(30, 2);
        gradebook::PlaceSeats(chart.ChartSeats, 100, 50, 5);
        session.Class()->SeatingCharts.push_back(chart);
        session.Class()->NUMSCHA = 1;
        data::MarkClassModified(*session.Class());
    }
    ~GradebookClassRun() override { data::CurrentClassFile = data::kUnnamedClass; }
    std::string File() const override { return Home + "GBOOKS/CHEM.CSF"; }
    std::string Folder() const override { return Home + "GBOOKS/"; }
    // A failed write is told to the teacher and leaves the class unsaved.
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        const gradebook::TSaveResult r = session.Save();
        return !r.Written || !dialogs.Records().empty();
    }
    gradebook::TClassSession session;
};

// The auto-save copy of the open class (ASAVEGBK.GBK), as the gradebook's auto-save and an
// end with nobody to answer write it: an earlier copy is replaced by one of the class changed
// since; the class's own file is not written.
struct ClassAutoSaveRun : DataRun {
    explicit ClassAutoSaveRun(const std::string& home) : DataRun(home) {
        auto old = data::NewClassObject();
        data::InitNewClass(*old);
        old->CLASSNAME = "Physics 1";
        data::SaveClassFile(*old, Home + "GBOOKS/PHYS.CSF");
        data::AddIndexEntry(data::GbooksIndex, Home + "GBOOKS/PHYS.CSF", "Physics 1", "");
        session.Load(Home + "GBOOKS/PHYS.CSF");
        data::MarkClassModified(*session.Class());
        session.AutoSave();
        fw::SetRandSeed(2026);
        for (int i = 0; i < 30; ++i) data::AddStudent(*session.Class(), true);
        data::MarkClassModified(*session.Class());
    }
    ~ClassAutoSaveRun() override { data::CurrentClassFile = data::kUnnamedClass; }
    std::string File() const override { return Home + "ASAVEGBK.GBK"; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !session.AutoSave() || !dialogs.Records().empty();
    }
    gradebook::TClassSession session;
};

// The gradebook's close writes only the queue of parent notices into the class file.
struct NoticeQueueRun : DataRun {
    explicit NoticeQueueRun(const std::string& home) : DataRun(home), cls(data::NewClassObject()) {
        data::InitNewClass(*cls);
        cls->CLASSNAME = "Old class";
        data::SaveClassFile(*cls, File());
        for (int i = 0; i < 40; ++i) {
            cls->PendingNoticeNames.push_back("Student " + std::to_string(i));
            cls->PendingNoticeDates.push_back("09-02-2026");
            cls->PendingNoticeParentEmails.push_back("parent" + std::to_string(i) + "@example.org");
        }
        cls->AAEMPN = 40;
    }
    std::string File() const override { return Home + "GBOOKS/NOTICES.CSF"; }
    std::string Folder() const override { return Home + "GBOOKS/"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !gradebook::WriteNoticeQueue(*cls, File());
    }
    std::unique_ptr<data::gradebooktype> cls;
};

struct TestFileRun : DataRun {
    explicit TestFileRun(const std::string& home) : DataRun(home) {
        data::CurrentTestFile = File();
        data::CurrentTest.TestName = "Old quiz";
        data::SaveTestFile();
        data::CurrentTest.TestName = "Chapter 4 quiz";
        data::CurrentTest.TestHeader = std::string(1500, 'h');
    }
    ~TestFileRun() override {
        data::FreeTest(data::CurrentTest);
        data::FreeTest(data::SavedTestCopy);
        data::FreeTest(data::UndoTestCopy);
        data::CurrentTestFile.clear();
        data::CurrentTestIndex = -1;
    }
    std::string File() const override { return Home + "TEST/QUIZ.TST"; }
    std::string Folder() const override { return Home + "TEST/"; }
    bool Save() override { return !data::SaveTestFile(); }
};

// The auto-save copy of the open test (ASAVETST.TST, naming the test it keeps): an earlier
// copy is replaced by one of the test changed since; the test's own file is not written.
struct TestAutoSaveRun : DataRun {
    explicit TestAutoSaveRun(const std::string& home) : DataRun(home) {
        data::CurrentTestFile = Home + "TEST/QUIZ.TST";
        data::CurrentTest.TestName = "Chapter 4 quiz";
        data::SaveTestFile();
        data::CurrentTest.TestHeader = "Old header";
        data::AutoSaveTest();
        data::CurrentTest.TestHeader = std::string(1500, 'h');
    }
    ~TestAutoSaveRun() override {
        data::FreeTest(data::CurrentTest);
        data::FreeTest(data::SavedTestCopy);
        data::FreeTest(data::UndoTestCopy);
        data::CurrentTestFile.clear();
        data::CurrentTestIndex = -1;
    }
    std::string File() const override { return data::AutoSaveTestPath(); }
    std::string Folder() const override { return Home; }
    bool Save() override { return !data::AutoSaveTest(); }
};

// A report file: the old one holds three objects, the new one a long text and a grid.
struct ReportFileRun : DataRun {
    explicit ReportFileRun(const std::string& home) : DataRun(home) {
        reports::CreateReport(report);
        for (int i = 0; i < 3; ++i) reports::AddTextObject(report, "Old line");
        reports::SaveReportToFile(report, File());
        reports::DeleteReportObject(report, 2);
        reports::AddTextObject(report, std::string(3000, 'r') + "\r\n<STUDF:Name>");
        reports::SetGridObject(report, -1, reports::glmStudents, false, false, false, false, {"<STUDF:Name>"}, {"Name"});
    }
    std::string File() const override { return Home + "REPORTS/PROGRESS.RPT"; }
    std::string Folder() const override { return Home + "REPORTS/"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !reports::SaveReportToFile(report, File());
    }
    reports::ReportType report;
};

// One handed-in exam as the product server sends it.
std::string ExamRecord(const std::string& id, const std::string& name) {
    return "-------------\r\n6\r\nQuiz 1\r\n" + name + "\r\npw\r\n1\r\n" + name + "\r\nskipped\r\n" + id +
           "\r\n12-01-2026\r\n10:15:00\r\nQNAME_QN1\r\n 2\r\nQNAME_QN2_1\r\n 3\r\n";
}

struct ExamsRun : DataRun {
    explicit ExamsRun(const std::string& home) : DataRun(home) {
        WriteFile(Download(), "server preface\r\n" + ExamRecord("17", "Jane Doe"));
        exams.MergeHandedInExams(Download());
    }
    std::string Download() const { return Home + "TempAns.ANS"; }
    std::string File() const override { return data::ExamsFilePath(); }
    data::TestData exams;
};

struct ExamsWriteRun : ExamsRun {
    explicit ExamsWriteRun(const std::string& home) : ExamsRun(home) {
        exams.ExamAt(1)->AnswerPoints.assign(2, 2.5);
        exams.ExamAt(1)->Graded = 1;
    }
    bool Save() override { return !exams.WriteResultsFile(File()); }
};

struct ExamsMergeRun : ExamsRun {
    explicit ExamsMergeRun(const std::string& home) : ExamsRun(home) {
        WriteFile(Download(), ExamRecord("18", "Sam Roe") + ExamRecord("19", "Ann Poe"));
    }
    bool Save() override {
        data::TestData merged;
        return !merged.MergeHandedInExams(Download());
    }
};

struct ReplyPayloadRun : DataRun {
    explicit ReplyPayloadRun(const std::string& home) : DataRun(home) {
        data::SaveReplyPayload("\told line\r\n\t", File());
    }
    std::string File() const override { return Home + "ADMIN.DAT"; }
    bool Save() override { return !data::SaveReplyPayload("\tfirst line\r\nsecond line\r\n" + std::string(900, 'x') + "\t", File()); }
};

// An enrollee accepted on-line becomes the next student of its class file.
struct EnrolleeClassRun : DataRun {
    explicit EnrolleeClassRun(const std::string& home) : DataRun(home) {
        auto old = data::NewClassObject();
        data::InitNewClass(*old);
        old->CLASSNAME = "Old class";
        fw::SetRandSeed(2026);
        for (int i = 0; i < 5; ++i) data::AddStudent(*old, true);
        data::SaveClassFile(*old, File());
    }
    std::string File() const override { return Home + "GBOOKS/HIST.CSF"; }
    std::string Folder() const override { return Home + "GBOOKS/"; }
    // A failed write is told in a message box and enrols no one.
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !gradebook::AppendEnrolleeToClassFile(File(), {"Cy Dee", "cy@home.example", std::string(300, 'n'), "7"});
    }
};

// The enrolments written into classes leave the stored enrolment file; the others stay.
struct EnrolmentRecordsRun : DataRun {
    explicit EnrolmentRecordsRun(const std::string& home) : DataRun(home) {
        for (int i = 0; i < 6; ++i) {
            gradebook::TEnrollee e{"41", "Student " + std::to_string(i), "home " + std::to_string(i),
                                   {std::string(20, char('a' + i))}};
            file.Records.push_back(e);
            if (i % 3 == 0) written.push_back(e);
        }
        WriteFile(File(), gradebook::EnrolmentFileText(file));
    }
    std::string File() const override { return Home + "TempEnr.ANS"; }
    bool Save() override { return !gradebook::DropEnrolmentRecords(File(), written); }
    gradebook::TEnrolmentFile file;
    std::vector<gradebook::TEnrollee> written;
};

// Start-up after an interrupted save of the setup file: both backups are there, and the file
// comes back from the first one.
struct SetupRecoveryRun : SaveRun {
    explicit SetupRecoveryRun(const std::string& home) : Home(home) {
        WriteFile(File(), "[Main]\r\nSCHN=Lincoln Hi");
        std::string backup = "[Main]\r\nSCHN=Lincoln High School\r\n";
        for (int i = 0; i < 60; ++i) backup += "Cat" + std::to_string(i) + "=Homework " + std::to_string(i) + "\r\n";
        WriteFile(home + "TSETUP1.BAK", backup);
        WriteFile(home + "TSETUP2.BAK", "[Main]\r\nSCHN=Lincoln High School\r\n");
    }
    std::string File() const override { return Home + "TSETUP.TST"; }
    std::string Folder() const override { return Home; }
    // The teacher is told of the restoring in any case; a copy that fails says so and keeps
    // both backups for the next start.
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !data::RecoverSetupFileFromBackups();
    }
    std::string Home;
};

// The body of a post that goes from a file: written to one of the twenty SDATA files.
struct PostFileRun : SaveRun {
    explicit PostFileRun(const std::string& home) : Home(home) {
        std::string old = "old post";
        Write(old);
    }
    bool Write(std::string& body) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        data::ResetTempPostNumbering();
        return data::WriteTempPostFile(body);
    }
    std::string File() const override { return Home + "SDATA1"; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        std::string body = "SessionID=17&Data=";
        for (int i = 0; i < 80; ++i) body += "score" + std::to_string(i) + "%3D" + std::to_string(i * 7 % 100) + "%0D%0A";
        return !Write(body);
    }
    std::string Home;
};

// A registry value, one file of its key's folder.
struct RegistryValueRun : SaveRun {
    explicit RegistryValueRun(const std::string& home) : Home(home) {
        registry.OpenKey("Software\\Tallibar\\Recent", true);
        registry.WriteString("LastClass", "old.csf");
    }
    std::string File() const override { return Folder() + "@LastClass"; }
    std::string Folder() const override { return Home + "registry/HKEY_CURRENT_USER/Software/Tallibar/Recent/"; }
    bool Save() override {
        return Raises([this] { registry.WriteString("LastClass", Home + "GBOOKS/" + std::string(300, 'B') + ".CSF"); });
    }
    std::string Home;
    fw::TRegistry registry;
};

struct ArchiveRun : SaveRun {
    explicit ArchiveRun(const std::string& home) : Home(home) {
        WriteFile(home + "a.txt", "Name,Score\r\nSmith,90\r\n");
        zip::TArZipper first;
        first.SetBaseDirectory(home);
        first.SetFileName(File());
        first.AddFiles("a.txt");
        first.CloseArchive();
        zipper.SetBaseDirectory(home);
        zipper.SetFileName(File());
        zipper.OnProcessItemFailure = [this](void*, zip::TArArchiveItem*, zip::TArProcessType, zip::TArErrorClass,
                                             int32_t) { itemFailed = true; };
    }
    std::string File() const override { return Home + "BACKUP.ZIP"; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        bool raised = Raises([this] {
            std::string text;
            for (int i = 0; i < 400; ++i) text += "Student " + std::to_string(i) + ",Present\r\n";
            fw::TMemoryStream m(text);
            zipper.AddFromStream("attendance.csv", m);
            zipper.Save();
        });
        return raised || itemFailed;
    }
    std::string Home;
    zip::TArZipper zipper;
    bool itemFailed = false;
};

// A document saved over an older one; the file name's extension chooses the writer.
struct DocumentRun : SaveRun {
    DocumentRun(const std::string& home, const std::string& name, const std::string& format, const std::string& old,
                const std::string& current)
        : Home(home), Name(name) {
        richtext::InitializeRichTextDocument();
        doc.LoadFromString(old, format);
        doc.SaveToFile(File());
        doc.LoadFromString(current, format);
    }
    std::string File() const override { return Home + Name; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        bool raised = Raises([this] { doc.SaveToFile(File()); });
        return raised || doc.LastIOResult != 0;
    }
    std::string Home, Name;
    richtext::TRtRTFTextIo doc;
};

std::string LetterRtf() {
    std::string body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Dear parents,\\par ";
    for (int i = 0; i < 60; ++i) body += "{\\b line} " + std::to_string(i) + " of the letter\\par ";
    return body + "}";
}

struct RichTextRun : DocumentRun {
    explicit RichTextRun(const std::string& home)
        : DocumentRun(home, "LETTER.RTF", "RTF", "{\\rtf1\\ansi old letter\\par}", LetterRtf()) {}
};

// The rich-text component's Save: the text a teacher edited goes back to the file it came from.
struct RichTextComponentRun : SaveRun {
    explicit RichTextComponentRun(const std::string& home) : Home(home) {
        richtext::InitializeRichTextDocument();
        editor.Engine().LoadFromString("{\\rtf1\\ansi old report\\par}", "RTF");
        editor.SaveToFile(File());
        editor.Engine().LoadFromString(LetterRtf(), "RTF");
        editor.CanEdit();
    }
    std::string File() const override { return Home + "REPORT.RTF"; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        bool raised = Raises([this] { editor.Save(); });
        return raised || editor.LoadResult() != richtext::rtlrDone;
    }
    std::string Home;
    richtext::TRtRichText editor;
};

std::string HomeworkHtml() {
    std::string body = "<h2>Homework</h2><ul>";
    for (int i = 0; i < 60; ++i) body += "<li><b>task</b> " + std::to_string(i) + " &amp; notes";
    return body + "</ul>";
}

// A page saved beside the lessons.
struct HtmlPageRun : DocumentRun {
    explicit HtmlPageRun(const std::string& home)
        : DocumentRun(home, "NOTES.HTM", "HTML", "<p>old page</p>", HomeworkHtml()) {}
};

// A picture in a text saved to its own file (the object's data in the file's format).
struct PictureObjectRun : SaveRun {
    explicit PictureObjectRun(const std::string& home) : Home(home) {
        richtext::InitializeEmbeddedObjects();
        picture.GetPicture()->Bitmap().SetSize(30, 20);
        picture.SaveToFile(File());
        fw::TBitmap b(64, 48);
        b.Canvas().Brush().SetColor(fw::clRed);
        b.Canvas().FillRect(fw::Rect(4, 4, 40, 30));
        picture.GetPicture()->Assign(b);
    }
    std::string File() const override { return Home + "LOGO.BMP"; }
    std::string Folder() const override { return Home; }
    bool Save() override { return Raises([this] { picture.SaveToFile(File()); }); }
    std::string Home;
    richtext::TRtOImage picture;
};

// A page with a picture: the picture goes to a numbered file beside it, then the page.
struct HtmlPictureRun : SaveRun {
    explicit HtmlPictureRun(const std::string& home) : Home(home) {
        richtext::InitializeEmbeddedObjects();
        richtext::HTMLPicturePrefix = home + "pic";
        richtext::HTMLPictureNumber = 1;
        doc.LoadFromString("<p>old page</p>", "HTML");
        doc.SaveToFile(File());
        doc.LoadFromString(HomeworkHtml(), "HTML");
        auto* img = new richtext::TRtOImage();
        fw::TBitmap b(48, 32);
        b.Canvas().Brush().SetColor(fw::clBlue);
        b.Canvas().FillRect(fw::Rect(0, 0, 20, 20));
        img->GetPicture()->Assign(b);
        richtext::TTextObj* rec = doc.AddTextObject(img);
        rec->Width = rec->Height = 720;
        img->TextObj = rec;
        richtext::TAttr a = doc.WritingAttr;
        a.Style = {richtext::afsIsObject};
        a.ObjectId = int16_t(rec->Id);
        doc.InsertTextRun("\x01", a);
    }
    ~HtmlPictureRun() override { richtext::HTMLPicturePrefix.clear(); }
    std::string File() const override { return Home + "PICTURES.HTM"; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        bool raised = Raises([this] { doc.SaveToFile(File()); });
        return raised || doc.LastIOResult != 0;
    }
    std::string Home;
    richtext::TRtRTFTextPaint doc;
};

struct BitmapRun : SaveRun {
    explicit BitmapRun(const std::string& home) : Home(home), bitmap(40, 30) {
        bitmap.SaveToFile(File());
        bitmap.SetWidth(64);
        bitmap.Canvas().Brush().SetColor(fw::clRed);
        bitmap.Canvas().FillRect(fw::Rect(5, 5, 50, 20));
    }
    std::string File() const override { return Home + "SEATING.BMP"; }
    std::string Folder() const override { return Home; }
    bool Save() override { return Raises([this] { bitmap.SaveToFile(File()); }); }
    std::string Home;
    fw::TBitmap bitmap;
};

struct MetafileRun : SaveRun {
    explicit MetafileRun(const std::string& home) : Home(home) {
        Record(fw::Rect(2, 2, 20, 10));
        metafile.SaveToFile(File());
        Record(fw::Rect(5, 5, 60, 30));
    }
    void Record(const fw::TRect& r) {
        metafile.Clear();
        fw::TMetafileCanvas c(metafile);
        c.Brush().SetColor(fw::clRed);
        c.Ellipse(r);
        c.TextOut(r.Left, r.Bottom, "Seating");
    }
    std::string File() const override { return Home + "SEATING.EMF"; }
    std::string Folder() const override { return Home; }
    bool Save() override { return Raises([this] { metafile.SaveToFile(File()); }); }
    std::string Home;
    fw::TMetafile metafile;
};

struct GifRun : SaveRun {
    explicit GifRun(const std::string& home) : Home(home) {
        Load("gradient.gif");
        gif.SaveToFile(File());
        Load("two_frames.gif");
    }
    void Load(const std::string& name) {
        fw::TMemoryStream m(ReadFile(std::string(TALLIBAR_SOURCE_DIR) + "/fuzz/seeds/gif_load/" + name));
        gif.LoadFromStream(m);
    }
    std::string File() const override { return Home + "LOGO.GIF"; }
    std::string Folder() const override { return Home; }
    bool Save() override { return Raises([this] { gif.SaveToFile(File()); }); }
    std::string Home;
    image::TGifPicture gif;
};

struct StringListRun : SaveRun {
    explicit StringListRun(const std::string& home) : Home(home) {
        list.Add("old");
        list.SaveToFile(File());
        for (int i = 0; i < 200; ++i) list.Add("Comment " + std::to_string(i));
    }
    std::string File() const override { return Home + "COMMENTS.TXT"; }
    std::string Folder() const override { return Home; }
    bool Save() override { return Raises([this] { list.SaveToFile(File()); }); }
    std::string Home;
    fw::TStringList list;
};

// The teacher's own words (CUSTOM.DIC) in the program folder, the main dictionary in a folder
// of its own as the program installs it.
struct UserDictionaryRun : SaveRun {
    explicit UserDictionaryRun(const std::string& home) : Home(home) {
        fw::ForceDirectories(home + "INSTALLED");
        WriteFile(home + "INSTALLED/ENGLISH.DCT", spell::BuildDictionary({"the", "cat", "sat"}));
        WriteFile(File(), "oldword\r\n");
        dict.AddDictionaryFile(home + "INSTALLED/ENGLISH.DCT");
        dict.OpenUserDictionary("CUSTOM.DIC");
        for (int i = 0; i < 300; ++i) dict.AddUserWord("pupil" + std::to_string(i));
    }
    std::string File() const override { return Home + "CUSTOM.DIC"; }
    std::string Folder() const override { return Home; }
    bool Save() override { return Raises([this] { dict.SaveUserDictionary(); }); }
    std::string Home;
    spell::TDictionary dict;
};

// A grid that keeps its own data, saved whole to a file.
struct GridRun : SaveRun {
    explicit GridRun(const std::string& home) : Home(home), grid(nullptr) {
        grid.SetCols(3);
        grid.SetRows(2);
        grid.SetStoreData(true);
        grid.Store()->SetCell(1, 1, grid::cstText, grid::TgdVariant(std::string("old")));
        grid.SaveToFile(File(), grid::AllPropKinds, true, grid::AllPropertyKinds);
        grid.SetRows(200);
        grid.GetCol(2)->SetWidth(120);
        for (int32_t r = 1; r <= 200; ++r)
            grid.Store()->SetCell(2, r, grid::cstText, grid::TgdVariant("Pupil " + std::to_string(r)));
    }
    std::string File() const override { return Home + "SCORES.GRD"; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        return Raises([this] { grid.SaveToFile(File(), grid::AllPropKinds, true, grid::AllPropertyKinds); });
    }
    std::string Home;
    grid::TgdGrid grid;
};

// A registered lesson planner saved again with more lessons (the forms file is written first).
struct LessonPlannerRun : DataRun {
    explicit LessonPlannerRun(const std::string& home) : DataRun(home) {
        planner.NewPlanner();
        planner.LessonName = "Old plans";
        planner.SavePlanner();
        planner.LessonName = "Spring plans";
        planner.Forms.push_back({"Lab", {"Materials:", "Steps:"}});
        for (int i = 1; i <= 60; ++i) {
            lessons::EventData e;
            e.month = 4;
            e.day = 1 + i % 28;
            e.year = 2027;
            e.date = data::DMYToDateString(data::kStoredDatePicture, e.day, e.month, e.year, 0, false);
            e.description = "Lesson " + std::to_string(i);
            e.formIndex = 1;
            e.fieldTexts = {"{\\rtf1 Microscopes and slides\\par}", "Look\r\nthen draw"};
            planner.Events.push_back(e);
        }
    }
    std::string File() const override { return Home + "LESSONS/OLDPLANS.LSN"; }
    std::string Folder() const override { return Home + "LESSONS/"; }
    bool Save() override { return Raises([this] { planner.SavePlanner(); }); }
    lessons::TPlannerData planner;
};

// The lesson database written with more plans over the one read at start-up.
struct LessonDatabaseRun : SaveRun {
    explicit LessonDatabaseRun(const std::string& home) : Home(home) {
        WriteFile(File(), "[L]\r\nN=1\r\n[L0]\r\nA=Old plan\r\nNF=1\r\nFDA0=Overview:\r\nFDB0=Old text\r\n");
        lessons::LessonDatabase() = {};
        lessons::LoadLessonDatabase();
        const std::vector<lessons::FieldData> forms = {{"Lab", {"Materials:", "Steps:"}}};
        for (int i = 1; i <= 80; ++i) {
            lessons::EventData e;
            e.description = "Plan " + std::to_string(i);
            e.fieldTexts = {"{\\rtf1 Microscopes and slides\\par}", "Look\r\nthen draw"};
            lessons::AddLessonToDatabase(e, forms);
        }
    }
    ~LessonDatabaseRun() override { lessons::LessonDatabase() = {}; }
    std::string File() const override { return Home + "LESSONS.DB"; }
    std::string Folder() const override { return Home; }
    bool Save() override {
        bool refused = false;
        return Raises([&] { refused = !lessons::WriteLessonDatabase(); }) || refused;
    }
    std::string Home;
};

// A class renamed: its registered planner file takes the new class name.
struct PlannerRenameRun : DataRun {
    explicit PlannerRenameRun(const std::string& home) : DataRun(home) {
        fw::ForceDirectories(Home + "LESSONS");
        data::TMemIniFile planner(File());
        planner.WriteString("Lesson", "CNAME", "Algebra");
        planner.WriteString("Lesson", "LNAME", "Planner for Algebra");
        for (int i = 1; i <= 200; ++i) planner.WriteString("Event" + std::to_string(i), "D", "Lesson " + std::to_string(i));
        planner.UpdateFile();
        data::AddIndexEntry(data::LessonsIndex, File(), "Algebra plans", "");
    }
    std::string File() const override { return Home + "LESSONS/ALGEBRA.LSN"; }
    std::string Folder() const override { return Home + "LESSONS/"; }
    // A failed write is told in a message box and renames nothing.
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        const bool failed = gradebook::RenamePlannerFile("Algebra", "Algebra II").empty();
        return failed && dialogs.Count() == 1;
    }
};

template <class Run>
SaveCase Case(const std::string& name, std::vector<std::string> keptAfterFailure = {}) {
    return {name, [](const std::string& home) -> std::unique_ptr<SaveRun> { return std::make_unique<Run>(home); },
            std::move(keptAfterFailure)};
}

}  // namespace

std::vector<SaveCase> AllSaveCases() {
    std::vector<SaveCase> cases = {
        // a save that fails after both backups are written keeps them: the next start
        // restores the file from the first
        Case<SetupFileRun>("SetupFile", {"TSETUP1.BAK", "TSETUP2.BAK"}),
        Case<SetupRecoveryRun>("SetupRecovery"),
        Case<ClassFileRun>("ClassFile"),      Case<GradebookClassRun>("GradebookClass"),
        Case<ClassAutoSaveRun>("ClassAutoSaveCopy"), Case<TestAutoSaveRun>("TestAutoSaveCopy"),
        Case<NoticeQueueRun>("NoticeQueue"),
        Case<PostFileRun>("PostFile"),        Case<RegistryValueRun>("RegistryValue"),
        Case<TestFileRun>("TestFile"),        Case<ExamsWriteRun>("GradedExams"),
        Case<ReportFileRun>("ReportFile"),
        Case<ExamsMergeRun>("HandedInExams"), Case<ReplyPayloadRun>("ReplyPayload"),
        Case<ArchiveRun>("Archive"),          Case<RichTextRun>("RichText"),
        Case<RichTextComponentRun>("RichTextComponent"),
        Case<HtmlPageRun>("HtmlPage"),      Case<PictureObjectRun>("PictureObject"),
        // a writer killed after its picture file is in place leaves that picture beside the
        // old page (the page itself stays whole); the next export numbers its picture past it
        Case<HtmlPictureRun>("HtmlPagePicture", {"pic2.png"}),
        Case<BitmapRun>("Bitmap"),            Case<GifRun>("GifPicture"),
        Case<StringListRun>("StringList"),   Case<MetafileRun>("Metafile"),
        Case<UserDictionaryRun>("UserDictionary"), Case<GridRun>("Grid"),
        Case<LessonPlannerRun>("LessonPlanner"),  Case<LessonDatabaseRun>("LessonDatabase"),
        Case<PlannerRenameRun>("PlannerRename"),
        Case<EnrolleeClassRun>("EnrolleeClass"), Case<EnrolmentRecordsRun>("EnrolmentRecords"),
    };
    for (SaveCase& c : BackupSaveCases()) cases.push_back(std::move(c));
    for (SaveCase& c : DriverSaveCases()) cases.push_back(std::move(c));
    for (SaveCase& c : ClassCommandSaveCases()) cases.push_back(std::move(c));
    for (SaveCase& c : DamagedSaveCases()) cases.push_back(std::move(c));
    for (SaveCase& c : ChangedSaveCases()) cases.push_back(std::move(c));
    return cases;
}

}  // namespace saves
