// The test editor's post of prepared message records: the messaging form and the results
// poster hand it the records, it builds the SENDEMAILS request and sends it through a
// temporary request file.
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "exams/edit_test.h"
#include "exams/send_emails_request.h"

namespace exams {

std::string SendEmailsRequestBody(const std::string& messages, const std::string& passwordUpdates) {
    std::string body = "FORMMODE=SENDEMAILS&" + data::ServerAuthFields() + "&SENDEMAILS=" + data::EscapeFormValue(messages);
    if (!passwordUpdates.empty()) body += "&SAVEPWU=" + data::EscapeFormValue(passwordUpdates);
    return body;
}

bool TEditTest::PostEmailMessages(const std::string& messages, const std::string& passwordUpdates, bool* posted) {
    bool reached = false;
    data::LastCallSucceeded = false;
    const std::string reply =
        data::PostRequest(SendEmailsRequestBody(messages, passwordUpdates), "Sending to Server", true, &reached);
    if (posted) *posted = reached;
    // A post that did not reach the server has been reported by the client's events.
    if (reached) data::HandleActionReply(reply);
    return reached && data::LastCallSucceeded;
}

}  // namespace exams
