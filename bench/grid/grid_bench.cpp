// Paints a 1280 x 800 viewport of a 100,000-row, 12-column grid whose values come from a
// callback, once with the data grid (OnCellLoaded) and once with QTableView over a model that
// answers data() on demand. Both render into an offscreen image every iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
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

// Deleting 1,000 scattered rows of 100,000: the data grid with stored values, row settings
// and cell settings on some rows, against Qt's item model removing the same rows.
constexpr int kDeleteRows = 100000;
constexpr int kDeleted = 1000;

std::vector<int32_t> ScatteredRows() {
    std::vector<int32_t> rows;
    for (int i = 0; i < kDeleted; ++i) rows.push_back(1 + static_cast<int32_t>((static_cast<int64_t>(i) * 99991) % kDeleteRows));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void BM_DataGridDeleteScatteredRows(benchmark::State& state) {
    std::vector<int32_t> rows = ScatteredRows();
    for (auto _ : state) {
        state.PauseTiming();
        fw::TForm form(nullptr);
        form.SetBounds(0, 0, 800, 600);
        auto* grid = new grid::TgdGrid(&form);
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 780, 580);
        grid->SetCols(3);
        grid->SetRows(kDeleteRows);
        grid->SetStoreData(true);
        for (int32_t r = 1; r <= kDeleteRows; ++r) grid->Store()->SetCell(1, r, grid::cstInteger, grid::TgdVariant(r));
        for (int32_t r = 1; r <= kDeleteRows; r += 97) grid->SetRowColor(r, 0x00FF00);
        for (int32_t r = 1; r <= kDeleteRows; r += 89) grid->SetCellColor(2, r, 0x0000FF);
        state.ResumeTiming();
        grid->DeleteRowSet(rows);
        benchmark::DoNotOptimize(grid->Rows());
        state.PauseTiming();
        delete grid;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DataGridDeleteScatteredRows)->Unit(benchmark::kMillisecond);

void BM_QStandardItemModelDeleteScatteredRows(benchmark::State& state) {
    std::vector<int32_t> rows = ScatteredRows();
    for (auto _ : state) {
        state.PauseTiming();
        auto* model = new QStandardItemModel(kDeleteRows, 3);
        for (int r = 0; r < kDeleteRows; ++r) model->setItem(r, 0, new QStandardItem(QString::number(r + 1)));
        for (int r = 0; r < kDeleteRows; r += 97) model->item(r, 0)->setBackground(Qt::green);
        state.ResumeTiming();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) model->removeRow(*it - 1);
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        delete model;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QStandardItemModelDeleteScatteredRows)->Unit(benchmark::kMillisecond);

}  // namespace
