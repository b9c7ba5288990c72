// The year's third stage, TheTerms.
#include "app/year_road.h"

namespace yearroad {

void TeacherYear::TheTerms() {}

}  // namespace yearroad
