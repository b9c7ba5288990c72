#pragma once
// The fetch of on-line enrolments (GETENR): the students who enrolled since the stamp LNRF
// are appended to the stored enrolment file and LNRF takes the reply's stamp.
namespace shell {

// Posts the request and stores the reply; false when the post failed (the teacher has been
// told), in which case the stored file and LNRF stay as they were.
bool FetchEnrolments();

}  // namespace shell
