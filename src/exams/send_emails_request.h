#pragma once
// The body of the SENDEMAILS request: the message records and, when given, the password
// records, each escaped as a form value after the common account fields.
#include <string>

namespace exams {

std::string SendEmailsRequestBody(const std::string& messages, const std::string& passwordUpdates);

}  // namespace exams
