// TPrinter over Qt printing: a real printer through QPrinter, or a PDF file through QPdfWriter.
#include "framework/graphics/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>
#include <optional>
#include <unistd.h>

#include "framework/graphics/qt_graphics.h"

namespace fw {

const char* const PdfPrinterName = "PDF file";

namespace {

TPrinterListProvider& Provider() {
    static TPrinterListProvider p = [] {
        std::vector<std::string> names;
        for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(QStringToCp1252(n));
        return names;
    };
    return p;
}

// The list the provider gave, asked for once: the page size, the margins and the printer's
// name are read many times a page, and asking the system's print service each time cost a
// connection to it per call.
std::optional<std::vector<std::string>>& ListedPrinters() {
    static std::optional<std::vector<std::string>> names;
    return names;
}

}  // namespace

void SetPrinterListProvider(TPrinterListProvider provider) {
    if (provider) Provider() = std::move(provider);
    else
        Provider() = [] { return std::vector<std::string>(); };
    ListedPrinters().reset();
}

// The page canvas: draws on the job's painter while printing, else only measures.
class TPrinterCanvas : public TCanvas {
public:
    explicit TPrinterCanvas(TPrinter& p) : printer_(p) {}
    int32_t DeviceWidth() const override { return printer_.PageWidth(); }
    int32_t DeviceHeight() const override { return printer_.PageHeight(); }
    int32_t PixelsPerInch() const override { return printer_.Resolution(); }
    bool CanDraw() const override { return painter_ != nullptr; }
    void SetPainter(QPainter* p) { painter_ = p; }

protected:
    QPainter* VectorPainter() override { return painter_; }

private:
    TPrinter& printer_;
    QPainter* painter_ = nullptr;
};

struct TPrinter::Job {
    std::unique_ptr<QPdfWriter> pdf;
    // Copies of a PDF: the pages are recorded and the file gets them Copies times at the end.
    std::vector<std::unique_ptr<QPicture>> pages;
    bool recording = false;
    double scaleX = 1, scaleY = 1;
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    QString tempFile;
    QString finalFile;
};

TPrinter::TPrinter() {
    fileName_ = QStringToCp1252(QDir::tempPath()) + "/tallibar-print.pdf";
}

TPrinter::~TPrinter() {
    // An unfinished job is dropped; at program exit Qt may already be gone, and then the
    // job's objects are only let go.
    if (printing_ && !QCoreApplication::instance()) {
        (void)job_.release();
        return;
    }
    if (printing_) {
        try {
            Abort();
        } catch (...) {
        }
    }
}

std::vector<std::string> TPrinter::Printers() const {
    if (!ListedPrinters()) ListedPrinters() = Provider()();
    std::vector<std::string> names = *ListedPrinters();
    names.push_back(PdfPrinterName);
    return names;
}

void TPrinter::SetPrinterIndex(int index) {
    if (index < -1 || index >= static_cast<int>(Printers().size())) throw EPrinter("Printer index out of range");
    printerIndex_ = index;
}

std::string TPrinter::PrinterName() const {
    auto names = Printers();
    size_t i = printerIndex_ < 0 ? 0 : static_cast<size_t>(printerIndex_);
    return i < names.size() ? names[i] : std::string(PdfPrinterName);
}

int32_t TPrinter::PageWidth() const { return GetDeviceCaps(HORZRES); }
int32_t TPrinter::PageHeight() const { return GetDeviceCaps(VERTRES); }

void TPrinter::SetResolution(int32_t dpi) {
    if (printing_) throw EPrinter("Cannot change the resolution while printing");
    if (dpi < 72 || dpi > 2400) throw EPrinter("Unsupported printer resolution");
    resolution_ = dpi;
    Canvas().Font().SetPixelsPerInch(dpi);
}

void TPrinter::SetPaperSize(int32_t w, int32_t h) {
    if (printing_) throw EPrinter("Cannot change the paper size while printing");
    if (w > 0 && h > 0) {
        paperWidth_ = w;
        paperHeight_ = h;
    }
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
    if (printing_) throw EPrinter("Cannot change the orientation while printing");
    orientation_ = o;
}

TCanvas& TPrinter::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<TPrinterCanvas>(*this);
        canvas_->Font().SetPixelsPerInch(resolution_);
    }
    return *canvas_;
}

void TPrinter::BeginDoc() {
    if (printing_) throw EPrinter("Printing in progress");
    EnsureGuiApplication();
    auto job = std::make_unique<Job>();
    QPageSize size(QSizeF(paperWidth_ / 100.0, paperHeight_ / 100.0), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    QPageLayout::Orientation orient =
        orientation_ == TPrinterOrientation::poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    std::string name = PrinterName();
    QPaintDevice* device = nullptr;
    if (name == PdfPrinterName) {
        if (fileName_.empty()) throw EPrinter("No file name to print to");
        job->finalFile = Cp1252ToQString(fileName_);
        job->tempFile = job->finalFile + QStringLiteral(".part%1").arg(::getpid());
        job->pdf = std::make_unique<QPdfWriter>(job->tempFile);
        job->pdf->setResolution(resolution_);
        job->pdf->setPageLayout(QPageLayout(size, orient, QMarginsF(0, 0, 0, 0)));
        job->pdf->setTitle(Cp1252ToQString(title_));
        job->pdf->setCreator(QStringLiteral("Tallibar"));
        device = job->pdf.get();
    } else {
        job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        job->printer->setPrinterName(Cp1252ToQString(name));
        job->printer->setResolution(resolution_);
        job->printer->setFullPage(true);
        job->printer->setPageLayout(QPageLayout(size, orient, QMarginsF(0, 0, 0, 0)));
        job->printer->setDocName(Cp1252ToQString(title_));
        job->printer->setCopyCount(copies_);
        device = job->printer.get();
    }
    if (job->pdf && copies_ > 1) {
        // The PDF writer has no copy count: record the pages to repeat them at EndDoc.
        job->recording = true;
        job->pages.push_back(std::make_unique<QPicture>());
        if (!job->painter.begin(job->pages.back().get())) throw EPrinter("Cannot create the print file " + fileName_);
        device = job->pdf.get();
    } else if (!job->painter.begin(device)) {
        if (!job->tempFile.isEmpty()) {
            job->pdf.reset();
            QFile::remove(job->tempFile);
            throw EPrinter("Cannot create the print file " + fileName_);
        }
        throw EPrinter("Printer selected is not valid");
    }
    job->painter.setRenderHint(QPainter::Antialiasing, false);
    // A printer driver may keep its own resolution: pages are still drawn in ours.
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    if (dpiX > 0 && dpiY > 0 && (dpiX != resolution_ || dpiY != resolution_)) {
        job->scaleX = double(dpiX) / resolution_;
        job->scaleY = double(dpiY) / resolution_;
        if (!job->recording) job->painter.scale(job->scaleX, job->scaleY);
    }
    job_ = std::move(job);
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    auto& c = static_cast<TPrinterCanvas&>(Canvas());
    c.Font().SetPixelsPerInch(resolution_);
    c.SetPainter(&job_->painter);
}

void TPrinter::NewPage() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    if (job_->recording) {
        auto& c = static_cast<TPrinterCanvas&>(Canvas());
        c.SetPainter(nullptr);
        job_->painter.end();
        job_->pages.push_back(std::make_unique<QPicture>());
        job_->painter.begin(job_->pages.back().get());
        c.SetPainter(&job_->painter);
    } else if (job_->pdf) job_->pdf->newPage();
    else job_->printer->newPage();
    ++pageNumber_;
}

void TPrinter::EndDoc() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    static_cast<TPrinterCanvas&>(Canvas()).SetPainter(nullptr);
    job_->painter.end();
    std::unique_ptr<Job> job = std::move(job_);
    printing_ = false;
    pageNumber_ = 0;
    if (job->recording) {
        // Every copy is the whole document again, page by page.
        QPainter out;
        if (out.begin(job->pdf.get())) {
            out.scale(job->scaleX, job->scaleY);
            bool first = true;
            for (int copy = 0; copy < copies_; ++copy)
                for (const auto& page : job->pages) {
                    if (!first) job->pdf->newPage();
                    first = false;
                    out.drawPicture(0, 0, *page);
                }
            out.end();
        }
    }
    if (job->pdf) {
        job->pdf.reset();  // flushes the file
        QByteArray from = QFile::encodeName(job->tempFile), to = QFile::encodeName(job->finalFile);
        if (std::rename(from.constData(), to.constData()) != 0) {
            QFile::remove(job->tempFile);
            throw EPrinter("Cannot write the print file " + fileName_);
        }
    }
}

void TPrinter::Abort() {
    if (!printing_) return;
    static_cast<TPrinterCanvas&>(Canvas()).SetPainter(nullptr);
    job_->painter.end();
    std::unique_ptr<Job> job = std::move(job_);
    if (job->printer) job->printer->abort();
    job->pdf.reset();
    if (!job->tempFile.isEmpty()) QFile::remove(job->tempFile);
    printing_ = false;
    aborted_ = true;
    pageNumber_ = 0;
}

TRect TPrinter::Margins() const {
    // The PDF file takes the whole sheet; a real printer keeps the margins its driver needs.
    std::string name = PrinterName();
    if (name == PdfPrinterName || !QCoreApplication::instance()) return {};
    QPrinter probe(QPrinter::HighResolution);
    probe.setPrinterName(Cp1252ToQString(name));
    QPageSize size(QSizeF(paperWidth_ / 100.0, paperHeight_ / 100.0), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    probe.setPageSize(size);
    probe.setPageOrientation(orientation_ == TPrinterOrientation::poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    QMarginsF m = probe.pageLayout().minimumMargins();  // in the layout's units (points)
    auto px = [this](double points) { return static_cast<int32_t>(std::lround(points * resolution_ / 72.0)); };
    return {px(m.left()), px(m.top()), px(m.right()), px(m.bottom())};
}

int32_t TPrinter::PhysicalWidth() const {
    int32_t w = orientation_ == TPrinterOrientation::poPortrait ? paperWidth_ : paperHeight_;
    return static_cast<int32_t>(int64_t(w) * resolution_ / 100);
}

int32_t TPrinter::PhysicalHeight() const {
    int32_t h = orientation_ == TPrinterOrientation::poPortrait ? paperHeight_ : paperWidth_;
    return static_cast<int32_t>(int64_t(h) * resolution_ / 100);
}

int32_t TPrinter::GetDeviceCaps(int index) const {
    TRect m = Margins();
    int32_t pw = PhysicalWidth() - m.Left - m.Right, ph = PhysicalHeight() - m.Top - m.Bottom;
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return static_cast<int32_t>(std::lround(pw * 25.4 / resolution_));
    case VERTSIZE: return static_cast<int32_t>(std::lround(ph * 25.4 / resolution_));
    case HORZRES: return pw;
    case VERTRES: return ph;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return resolution_;
    case PHYSICALWIDTH: return PhysicalWidth();
    case PHYSICALHEIGHT: return PhysicalHeight();
    case PHYSICALOFFSETX: return m.Left;
    case PHYSICALOFFSETY: return m.Top;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP;
    default: return 0;
    }
}

TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}

}  // namespace fw
