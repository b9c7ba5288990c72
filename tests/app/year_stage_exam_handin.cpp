// The stand-in's side of the year's on-line exam: the test read back from what the program
// posted, and one handed-in exam per student answered from that text alone, so that the
// answers only grade right when the posted test and the grading agree on every item number,
// matching number, random value and crossword word.
#include <gtest/gtest.h>

#include "app/year_stage_exam.h"
#include "data/common_helpers.h"
#include "framework/core/pascal.h"

namespace yearroad::exam {

namespace {

std::vector<std::string> PostedLines(const std::string& value) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : value) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        // Posted lines carry "=" and "&" masked.
        line += c == '\x05' ? '=' : c == '\x04' ? '&' : c;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

PostedTest ReadPostedTest(const std::string& testData) {
    PostedTest test;
    const std::vector<std::string> lines = PostedLines(testData);
    if (lines.size() < 5 || lines[1] != "ISTEST:") {
        ADD_FAILURE() << "not a posted test";
        return test;
    }
    const size_t header = static_cast<size_t>(data::SafeStrToInt(lines[2]));
    test.Name = lines[3];
    const int fields = data::SafeStrToInt(lines[4]);
    for (int k = 0; k < fields && 5 + size_t(k) < lines.size(); ++k) test.Fields.push_back(lines[5 + size_t(k)]);
    std::vector<std::string> block;
    int item = 0;
    for (size_t at = 3 + header; at < lines.size(); ++at) {
        if (lines[at] != "EOD") {
            block.push_back(lines[at]);
            continue;
        }
        if (block.size() > 8 && block[0] == "2") {
            PostedQuestion q;
            q.Item = item;
            q.Text = block[2];
            q.Points = data::SafeStrToFloat(block[4]);
            q.Kind = data::SafeStrToInt(block[5]);
            q.Count = data::SafeStrToInt(block[6]);
            q.FirstCorrect = data::SafeStrToInt(block[7]);
            for (int k = 0; k < q.Count && 8 + size_t(k) < block.size(); ++k) q.Choices.push_back(block[8 + size_t(k)]);
            size_t next = 8 + static_cast<size_t>(q.Count);
            if (q.Kind == 2) {
                next += static_cast<size_t>(q.Count);
                for (int k = 0; k < q.Count && next < block.size(); ++k, ++next)
                    q.MatchNumbers.push_back(data::SafeStrToInt(block[next]));
            }
            if (q.Kind == 4 && next + 3 <= block.size() && block[next] != "EV2:") {
                const int placed = data::SafeStrToInt(block[next + 2]);
                next += 3;
                // Column, row, direction, answer number, word, clue number.
                for (int k = 0; k < placed && next + 6 <= block.size(); ++k, next += 6)
                    q.PuzzleWords.push_back(block[next + 4]);
            }
            q.Answer = block.back();
            test.Questions.push_back(q);
        }
        block.clear();
        ++item;
    }
    return test;
}

HandIns HandInEveryExam(const PostedTest& test, const std::vector<OnlineStudent>& students) {
    HandIns out;
    for (size_t k = 0; k < students.size(); ++k) {
        const OnlineStudent& s = students[k];
        std::vector<std::string> record = {"-------------", fw::IntToStr(static_cast<int64_t>(test.Fields.size()) + 4),
                                           test.Name, s.Name, s.Login,
                                           fw::IntToStr(static_cast<int64_t>(test.Fields.size()))};
        for (const std::string& field : test.Fields) record.push_back(field == "Name" ? s.Name : "");
        record.push_back(fw::IntToStr(static_cast<int64_t>(5001 + k)));
        record.push_back("12-02-2026");
        record.push_back("14:05:00");
        auto answer = [&](int item, int sub, const std::string& value) {
            record.push_back("QNAME_QN" + fw::IntToStr(item) + (sub > 0 ? "_" + fw::IntToStr(sub) : std::string()));
            record.push_back(" " + value);
        };
        double earned = 0;
        int randomSeen = 0;
        for (const PostedQuestion& q : test.Questions) {
            if (q.Kind == 0) {
                // The random-number questions are multiple choice too; each version is a
                // question of its own. Every second student misses the second version.
                const bool random = !Has(q.Text, kChoiceQuestion);
                if (random) ++randomSeen;
                const bool right = random ? !(k % 2 == 1 && randomSeen == 2) : k % 3 != 0;
                const int chosen = right ? q.FirstCorrect : q.FirstCorrect % q.Count + 1;
                answer(q.Item, 0, fw::IntToStr(chosen));
                if (right) earned += q.Points;
            } else if (q.Kind == 1) {
                const bool right = k % 2 == 0;
                answer(q.Item, 0, right == (q.FirstCorrect == 1) ? "1" : "2");
                if (right) earned += q.Points;
            } else if (q.Kind == 2) {
                std::vector<int> given = q.MatchNumbers;
                if (k % 4 == 1 && given.size() >= 2) std::swap(given[0], given[1]);
                int right = 0;
                for (size_t i = 0; i < given.size(); ++i) {
                    answer(q.Item, static_cast<int>(i) + 1, fw::IntToStr(given[i]));
                    if (given[i] == q.MatchNumbers[i]) ++right;
                }
                earned += right * q.Points / q.Count;
            } else if (q.Kind == 3 && Has(q.Text, kFillInQuestion)) {
                // Letter case and trailing blanks do not count.
                const bool right = k % 5 != 2;
                answer(q.Item, 0, right ? "h2o " : "HO2");
                if (right) earned += q.Points;
            } else if (q.Kind == 3) {
                answer(q.Item, 0, s.Name + " writes that leaves turn sunlight, water and air into sugar.");
            } else if (q.Kind == 4) {
                int right = 0;
                for (size_t i = 0; i < q.PuzzleWords.size(); ++i) {
                    const bool miss = k % 3 == 2 && i == 0;
                    answer(q.Item, static_cast<int>(i) + 1, miss ? "QQQ" : q.PuzzleWords[i]);
                    if (!miss) ++right;
                }
                if (!q.PuzzleWords.empty()) earned += right * q.Points / static_cast<double>(q.PuzzleWords.size());
            }
            // Word finds are done on paper: nothing to hand in.
        }
        out.Download.insert(out.Download.end(), record.begin(), record.end());
        out.Auto.push_back(earned);
    }
    return out;
}

}  // namespace yearroad::exam
