#pragma once
// The record that heads each posted page: the backspace line, then for a Students report the
// student's name, web password and parent's web password (empty lines when never created),
// for other reports the bell line and the class number; then the page title. Lines end in
// CR LF; a break inside a value (a line break, a tab) goes out as one blank.
#include <string>

#include "reports/report_document.h"

namespace data {
struct gradebooktype;
}

namespace reports {

std::string PageRecord(const ReportType& report, const data::gradebooktype& c, int page, const std::string& reportName);
// The report name, on an Exams report followed by ": " and the assignment's name.
std::string PageTitle(const ReportType& report, const data::gradebooktype& c, int page, const std::string& reportName);

}  // namespace reports
