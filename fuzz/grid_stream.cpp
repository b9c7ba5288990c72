// A grid loaded from a saved stream (the grid's own saves to files and the registry): the
// carrier component's defined properties, the grid's settings as a nested component, the
// column, row and cell collections and the stored data. The first byte chooses whether
// columns are matched by data column or by field name. A stream that loads is saved again,
// and that save must load into a fresh grid and save to the same bytes.
#include <QApplication>
#include <QEvent>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "framework/widgets/application.h"
#include "grid/datagrid/data_grid.h"

namespace {

std::string SavedAll(grid::TgdGrid& g) {
    fw::TMemoryStream out;
    g.SaveToStreamAll(out, true);
    return out.DataString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_grid_stream";
    static char* argv[] = {name, nullptr};
    static QApplication* qt = new QApplication(argc, argv);
    static fw::TApplication* application = fw::EnsureApplication();
    (void)qt;
    (void)application;
    // The program's message loop delivers posted events between inputs of the user: deliver
    // them once the input's objects are gone. The controls free their event bridges through
    // deferred deletes, so an input frees what it made (else every input looks like a leak to
    // the fuzzer), and events posted to objects that outlive the input do not pile up (each
    // object destroyed searches the whole queue).
    struct RunPostedEvents {
        ~RunPostedEvents() {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } runPostedEvents;
    if (size < 1) return 0;
    const bool byFieldName = data[0] & 1;
    fw::TMemoryStream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    grid::TgdGrid g(nullptr);
    g.SetCols(3);
    g.SetRows(3);
    g.GetCol(2)->SetFieldName("Total");
    try {
        g.LoadFromStream(in, !byFieldName);
    } catch (const fw::Exception&) {
        // A refused stream still leaves the grid usable and out of its reading state.
        if (g.IsReadingGrid() || g.IsPaintLocked() || !g.FieldState()) std::abort();
        return 0;
    }
    // Counts a stream may set are bounded by what the grid can hold; keep the round trip small.
    if (static_cast<int64_t>(g.Cols()) * g.Rows() > 100000) return 0;
    const std::string first = SavedAll(g);
    grid::TgdGrid again(nullptr);
    fw::TMemoryStream back(first);
    try {
        again.LoadFromStream(back, true);
    } catch (const fw::Exception&) {
        std::abort();  // the grid wrote a stream it cannot read
    }
    if (SavedAll(again) != first) std::abort();
    return 0;
}
