// Paints a 1280 x 800 viewport of a 100,000-row, 12-column grid whose values come from a
// callback, once with the data grid (OnCellLoaded) and once with QTableView over a model that
// answers data() on demand. Both render into an offscreen image every iteration.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 12;

std::string CellText(int col, int row) { return col == 1 ? "Student " + std::to_string(row) : std::to_string(row * 7 % 100 + col); }

void BM_DataGridViewport(benchmark::State& state) {
    fw::TForm form(nullptr);
    form.SetBounds(0, 0, 1300, 820);
    auto* grid = new grid::TgdGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 1280, 800);
    grid->SetCols(kCols);
    grid->SetRows(kRows);
    grid->SetTopRow(kRows / 2);
    int64_t loads = 0;
    grid->OnCellLoaded = [&](fw::TObject*, int32_t col, int32_t row, grid::TgdVariant& v) {
        ++loads;
        v = grid::TgdVariant(CellText(col, row));
    };
    for (auto _ : state) {
        grid->Invalidate();
        grid->PaintBuffer();
        benchmark::DoNotOptimize(grid->BackBuffer().PixelColor(100, 100));
    }
    state.counters["cells/paint"] = static_cast<double>(loads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DataGridViewport)->Unit(benchmark::kMillisecond);

class OnDemandModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex&) const override { return kRows; }
    int columnCount(const QModelIndex&) const override { return kCols; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return QString::fromStdString(CellText(index.column() + 1, index.row() + 1));
    }
};

void BM_QTableViewViewport(benchmark::State& state) {
    OnDemandModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(1280, 800);
    view.verticalHeader()->setDefaultSectionSize(14);
    view.verticalHeader()->setMinimumSectionSize(14);
    view.horizontalHeader()->setDefaultSectionSize(64);
    view.scrollTo(model.index(kRows / 2, 0), QAbstractItemView::PositionAtTop);
    QImage image(1280, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        view.render(&p);
        p.end();
        benchmark::DoNotOptimize(image.pixel(100, 100));
    }
}
BENCHMARK(BM_QTableViewViewport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
