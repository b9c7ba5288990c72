#pragma once
// What the exam stage of the teacher's year shares between its files: the test as the server
// received it (read back from the TESTDATA of the post), the students who take it on-line, and
// the stand-in's hand-in of one exam per student with the points each should earn.
#include <string>
#include <vector>

namespace yearroad::exam {

// One question block of the posted test, numbered as the server numbers handed-in answers.
struct PostedQuestion {
    int Item = 0;          // posting item number (sections and questions counted together from 0)
    int Kind = 0;          // as sent: fill-in blanks arrive as essays (3)
    int Count = 0;         // choices, items or words
    int FirstCorrect = 0;  // the first choice marked correct, 0 when none
    double Points = 0;     // the points of this block (one version of a random question)
    std::string Text;      // the question as HTML
    std::vector<std::string> Choices;      // the choices (or left-column items) as HTML, in order
    std::string Answer;    // the line before "EOD": a fill-in's answer, else empty
    std::vector<int> MatchNumbers;         // matching: the right-column number of each item
    std::vector<std::string> PuzzleWords;  // crossword: the words in clue order
};

struct PostedTest {
    std::string Name;
    std::vector<std::string> Fields;  // the student fields the exam asks for
    std::vector<PostedQuestion> Questions;
};

// Reads the TESTDATA value of a POSTEXAM request.
PostedTest ReadPostedTest(const std::string& testData);

// A student who takes the exam on-line: his or her class, name, address and web password.
struct OnlineStudent {
    std::string Class;
    int Number = 0;  // in the class, from 1
    std::string Name, Email, Login;
};

// The stand-in hands in one exam per student: each answers most questions right and some
// wrong by a pattern of his or her place in the list, and writes an essay. Auto holds what the
// automatic grading should give each (everything but the essay).
struct HandIns {
    std::vector<std::string> Download;  // the data lines of the GETEXAMS reply
    std::vector<double> Auto;
};
HandIns HandInEveryExam(const PostedTest& test, const std::vector<OnlineStudent>& students);

// The points the teacher gives the essay of the k-th student of the list (from 0).
inline int EssayPoints(size_t k) { return 1 + static_cast<int>(k % 5); }

// The question texts of the year's exam, which the stand-in's students recognise.
inline constexpr const char* kChoiceQuestion = "Which organ pumps blood through the body?";
inline constexpr const char* kTrueFalseQuestion = "The Sun is a star.";
inline constexpr const char* kMatchingQuestion = "Match each animal with its sound.";
inline constexpr const char* kFillInQuestion = "The chemical formula of water is";
inline constexpr const char* kEssayQuestion = "Explain how plants make their food.";
inline constexpr const char* kFillInAnswer = "H2O";

}  // namespace yearroad::exam
