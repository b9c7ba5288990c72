#pragma once
// The messaging form as the other windows reach it: the test editor posts its records, and
// the gradebook opens it for one student, the class's grades, its password broadcast and its
// attendance notices.
namespace shell {

void BindMessagingServices();

}  // namespace shell
