#include "data/test_export.h"

#include <algorithm>

#include "data/common_helpers.h"
#include "data/html_export.h"
#include "data/maths_questions.h"
#include "data/server_requests.h"
#include "data/test_model.h"
#include "framework/core/pascal.h"

namespace data {

void AddExportLine(std::string& out, const std::string& line) {
    out += MaskCredentialChars(line);
    out += '\r';
}

namespace {

void ExportQuestion(std::string& out, int s, questionfields& q, int v) {
    using fw::IntToStr;
    auto line = [&](const std::string& l) { AddExportLine(out, l); };
    const int count = std::clamp(q.QC, 0, kMaxAnswers);
    line("2");
    line("");
    std::string text = TextToHtml(q.QS, &q, v);
    RewriteImagePaths(text);
    line(text);
    line("F");
    line(FormatUpTo2Decimals(QuestionPoints(s, q)));
    line(IntToStr(q.QT == qtFillIn ? qtEssay : q.QT));
    line(IntToStr(q.QC));
    int firstCorrect = 0;
    for (int k = 1; k <= count && !firstCorrect; ++k)
        if (q.TA[static_cast<size_t>(k)] == 1) firstCorrect = k;
    line(IntToStr(firstCorrect));
    for (int k = 1; k <= count; ++k)
        line(HtmlFontTag(q.TAFN, q.TAFS, TextToHtml(q.ANS[static_cast<size_t>(k)], &q, v)));
    if (q.QT == qtMatching) {
        for (int k = 1; k <= count; ++k)
            line(HtmlFontTag(q.TAFN, q.TAFS, TextToHtml(q.ANM[static_cast<size_t>(k)], &q, v)));
        for (int k = 1; k <= count; ++k) line(LineBreaksToHtml(IntToStr(q.TA[static_cast<size_t>(k)])));
    }
    if (q.QT == qtEssay) {
        line("EV1:");
        line(BoolToTF(q.EOL));
        line(IntToStr(q.EMW));
        line(IntToStr(q.ENR));
    }
    if (q.QT == qtFillIn) {
        line("EV1:");
        line("T");
        line("0");
        line("1");
    }
    if ((q.QT == qtCrossword || q.QT == qtWordFind) && q.CR_CCW) {
        SortPuzzleWords(q);
        line(IntToStr(q.CR_NR));
        line(IntToStr(q.CR_NC));
        line(IntToStr(static_cast<int64_t>(q.SortedPlacements.size())));
        int clue = 0;
        const TWordPlacement* previous = nullptr;
        for (const TWordPlacement& p : q.SortedPlacements) {
            if (!previous || previous->WS1 != p.WS1 || previous->WS2 != p.WS2) ++clue;
            line(IntToStr(p.WS1));
            line(IntToStr(p.WS2));
            line(p.WS5 ? "0" : "1");
            line(IntToStr(p.WS4));
            line(p.WS4 >= 1 && p.WS4 <= kMaxAnswers ? q.ANM[static_cast<size_t>(p.WS4)] : std::string());
            line(IntToStr(clue));
            previous = &p;
        }
        q.SortedPlacements.clear();
    }
    line("EV2:");
    line(IntToStr(q.PVIEW1));
    line(BoolToTF(q.PVIEW2));
    line(IntToStr(q.PVIEW3));
    line(q.QT == qtFillIn ? "T" : BoolToTF(q.EOL2));
    if (q.QT == qtFillIn)
        line(FillInAnswerText(q, v));
    else if (q.QT == qtEssay && q.EOL2)
        line(EvaluateExpression(ExpandRandomValues(q.MRO2, q, v)));
    else
        line("");
    line("EOD");
}

}  // namespace

void ExportTestForPosting(std::string& out) {
    using fw::IntToStr;
    HtmlPictureNumber = 1;
    out.clear();
    RecomputeTestPoints();
    PostedImagePaths.clear();
    auto line = [&](const std::string& l) { AddExportLine(out, l); };
    const int nf = static_cast<int>(CurrentTest.F.size());
    line("-------------");
    line("ISTEST:");
    line(IntToStr(nf + 4));
    line(CurrentTest.TestName);
    line(IntToStr(nf));
    for (const std::string& f : CurrentTest.F) line(f);
    line(BoolToTF(CurrentTest.GIVA));
    line(LineBreaksToHtml(CurrentTest.TestHeader));
    int s = 0;
    for (sectiontype* section : SectionList(CurrentTest)) {
        ++s;
        line("1");
        line(LineBreaksToHtml(section->N));
        line(TextToHtml(section->D, nullptr, -1));
        line(BoolToTF(section->UP));
        line(FormatUpTo2Decimals(SectionPoints(s)));
        line("0");
        line("0");
        line("0");
        line("EOD");
        for (questiontype* q : QuestionList(*section)) {
            if (q->MRO1 != 1) {
                ExportQuestion(out, s, *q, 1);
                continue;
            }
            // Each version is posted with its own answers and key, the ones its printed page
            // shows and grading marks it against; a version not stored uses the working answers.
            for (int v = 1; v <= q->MRO3; ++v) {
                if (v > static_cast<int>(q->Versions.size())) {
                    ExportQuestion(out, s, *q, v);
                    continue;
                }
                questionfields version = *q;
                CopyAnswerVersion(version, v, 0);
                ExportQuestion(out, s, version, v);
            }
        }
    }
}

}  // namespace data
