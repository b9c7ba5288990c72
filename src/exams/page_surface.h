#pragma once
// The test page draws on the reports library's page surfaces (screen buffer, printer page,
// measure-only canvas); the report renderer shares them.
#include "reports/page_surface.h"

namespace exams {

using reports::TMeasureSurface;
using reports::TPageSurface;
using reports::TPaintBoxSurface;
using reports::TPrinterSurface;
using reports::TScreenSurface;

}  // namespace exams
