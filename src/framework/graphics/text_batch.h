#pragma once
// Text batches of a canvas: between BeginTextBatch and EndTextBatch (counted) the texts drawn on
// a raster surface share one painter while they stand on the same rows (the runs of a line)
// instead of preparing one per text, as a window repaint draws thousands of runs. The pixels
// come out the same. Kept out of canvas.h because only the painting passes that draw many
// runs open a batch.
#include "framework/graphics/canvas.h"

namespace fw {

void BeginTextBatch(TCanvas& canvas);
void EndTextBatch(TCanvas& canvas);
// Ends the painter a batch keeps on the canvas's surface (the surface is about to be
// replaced); the next text makes a new one.
void ReleaseTextPainter(const TCanvas& canvas);

// A text batch for the life of a scope.
class TTextBatch {
public:
    explicit TTextBatch(TCanvas& c) : c_(c) { BeginTextBatch(c_); }
    ~TTextBatch() { EndTextBatch(c_); }
    TTextBatch(const TTextBatch&) = delete;
    TTextBatch& operator=(const TTextBatch&) = delete;

private:
    TCanvas& c_;
};

}  // namespace fw
