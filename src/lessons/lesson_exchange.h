#pragma once
// The lesson exchange: a lesson fetched from the partner site by its number (the partner
// names the page's address, the program's own HTTP client downloads the page), one lesson
// published on the partner site, and the whole planner posted to the product server.
//
// The request bodies and the reading of the partner's reply are plain functions, so they are
// tested as rows; the three commands put them behind the status box and the HTTP client.
#include <cstddef>
#include <string>

#include "lessons/planner_data.h"

namespace lessons {

// The partner's script that names a lesson page, and the one that takes a published lesson.
inline constexpr const char* kLessonUrlScript = "/cgibin/qz.cgi";
inline constexpr const char* kPublishScript = "/cgi-bin/postl.cgi";
// The partner's pages opened in the browser: the lesson search and the new-lesson form.
inline constexpr const char* kPartnerLessonPage = "/qz.html";
inline constexpr const char* kPartnerNewPostPage = "/newposts.html";
// The page address stands between these two in the partner's reply; the address is looked for
// only in the 99 characters after the start marker.
inline constexpr const char* kLessonUrlMarker = "THEURLFORQZ.COM=";
inline constexpr const char* kLessonUrlEnd = "[ENDOF]";
inline constexpr size_t kLessonUrlWindow = 99;
// A downloaded lesson page is kept to this many bytes (and ends at its first zero byte).
inline constexpr size_t kMaxLessonPageBytes = 149000;

// "FORMMODE=GETURL&LNO=" + the typed number (0 when it is not one) + "&J=J".
std::string LessonUrlRequestBody(const std::string& typedNumber);
// The page address in the partner's reply; empty when the reply names none.
std::string LessonUrlFromReply(const std::string& reply);
// The lesson's fields as the partner's post script takes them. The account part carries the
// version and class number only: the product server's log-on name and password are never
// sent to the partner. form may be null (a lesson whose form index is not valid): no fields.
std::string PublishLessonBody(const EventData& lesson, const FieldData* form);
// The class list of a planner post: empty for all classes, else byte 8, the class name,
// byte 8 and the class number.
std::string PlannerClassList(const std::string& className, int classId);
std::string PostPlannerBody(const std::string& plannerText, const std::string& sharedText,
                            const std::string& classList);

// Asks the partner site for the address of lesson number typedNumber (behind the status box);
// empty when there is none or the request failed.
std::string RequestLessonUrl(const std::string& typedNumber);
// The page at url through the program's own HTTP client, cut as above; empty when nothing
// arrived.
std::string HttpGetText(const std::string& url);

// The planner's "Import Lesson (Zentavio)" command: browser, number, address, page, new lesson.
void ImportLessonFromPartnerSite();
// The event editor's publish command for the lesson it shows.
void PublishLessonToPartnerSite();
// Posts the open planner with the class choice made: -1 nothing chosen (nothing is sent),
// 0 all classes, k the k-th registered class.
void PostPlannerToServer(int classChoice);

}  // namespace lessons
