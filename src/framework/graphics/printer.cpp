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
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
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

// The territory of the locale the environment names for paper ("US" of "en_US.UTF-8"),
// empty for the plain "C" and "POSIX" locales.
std::string PaperTerritory() {
    for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string name(v);
        const size_t under = name.find('_');
        if (under == std::string::npos) return {};
        return name.substr(under + 1, 2);
    }
    return {};
}

// The PDF writer reads every page's content back into a 16 MB buffer and compresses it into
// another. Under the allocator's adaptive limits, blocks that size came from the heap's top
// and the top went back to the system as soon as they were freed, so every page grew the heap
// by 32 MB and faulted its pages in again. From the first PDF job on, the limits stand where
// the adaptive ones end after the largest blocks they map (32 MB mapped apart, 64 MB of free
// top kept), so the page buffers are taken from the heap and the same memory serves every page.
void KeepPageBuffersInTheHeap() {
#if defined(__GLIBC__)
    static const bool set = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)set;
#endif
}

}  // namespace

void DefaultPaperSize(int32_t& width, int32_t& height) {
    // The territories whose printers are sold with Letter paper.
    static const char* const kLetter[] = {"US", "CA", "MX", "PR", "PH", "CL", "CO", "VE", "CR", "GT", "PA", "SV", "NI", "DO"};
    const std::string territory = PaperTerritory();
    bool letter = territory.empty();
    for (const char* t : kLetter) letter = letter || territory == t;
    width = letter ? 850 : 827;
    height = letter ? 1100 : 1169;
}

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
    // The page's text still held back goes out before the painter changes or the page ends.
    void SetPainter(QPainter* p) {
        FlushHeldText();
        painter_ = p;
    }
    void EndPage() { FlushHeldText(); }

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
    // The printable area's top-left on the sheet, in device pixels: the origin of every page.
    double originX = 0, originY = 0;
};

TPrinter::TPrinter() { DefaultPaperSize(paperWidth_, paperHeight_); }

void TPrinter::SetFileName(const std::string& path) {
    fileName_ = path;
    if (path.empty()) return;
    lastNamed_ = path;
    outputFolder_ = ExtractFilePath(path);
    outputFolderNamed_ = true;
}

void TPrinter::SetOutputFolder(const std::string& folder) {
    outputFolder_ = folder;
    outputFolderNamed_ = false;
}

std::string TPrinter::OutputFolder() const {
    // A file is only ever proposed in a folder that is there: the folder of the last file
    // named while it exists (a folder set for printouts is made when missing), else the
    // documents folder, made when it is missing, else the home folder.
    if (!outputFolder_.empty()) {
        const QString folder = Cp1252ToQString(outputFolder_);
        if (QDir(folder).exists() || (!outputFolderNamed_ && QDir().mkpath(folder)))
            return IncludeTrailingPathDelimiter(outputFolder_);
    }
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QDir().mkpath(docs)) docs = QDir::homePath();
    return IncludeTrailingPathDelimiter(QStringToCp1252(docs));
}

std::string TPrinter::NewOutputFileName() const {
    // The job's title names the file, less the characters a file name cannot hold.
    std::string base;
    for (char ch : title_) base += (ch == '/' || ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 32) ? ' ' : ch;
    base = Trim(base);
    if (base.empty()) base = "Printout";
    const std::string folder = OutputFolder();
    for (int n = 1;; ++n) {
        const std::string name = folder + base + (n == 1 ? std::string() : " (" + IntToStr(n) + ")") + ".pdf";
        if (!FileExists(name)) return name;
    }
}

std::string TPrinter::ProposedFileName() const {
    if (!fileName_.empty()) return fileName_;
    // The last file named, while its folder is still there.
    if (!lastNamed_.empty() && QDir(Cp1252ToQString(ExtractFilePath(lastNamed_))).exists()) return lastNamed_;
    return NewOutputFileName();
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
    std::string file = fileName_;
    madeName_ = false;
    if (name == PdfPrinterName) {
        if (file.empty()) {
            file = NewOutputFileName();
            madeName_ = true;
            QDir().mkpath(Cp1252ToQString(ExtractFilePath(file)));
        }
        job->finalFile = Cp1252ToQString(file);
        job->tempFile = job->finalFile + QStringLiteral(".part%1").arg(::getpid());
        job->pdf = std::make_unique<QPdfWriter>(job->tempFile);
        job->pdf->setResolution(resolution_);
        job->pdf->setPageLayout(QPageLayout(size, orient, QMarginsF(0, 0, 0, 0)));
        job->pdf->setTitle(Cp1252ToQString(title_));
        job->pdf->setCreator(QStringLiteral("Tallibar"));
        device = job->pdf.get();
        KeepPageBuffersInTheHeap();
    } else {
        job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        job->printer->setPrinterName(Cp1252ToQString(name));
        job->printer->setResolution(resolution_);
        job->printer->setFullPage(true);
        job->printer->setPageLayout(QPageLayout(size, orient, QMarginsF(0, 0, 0, 0)));
        job->printer->setDocName(Cp1252ToQString(title_));
        job->printer->setCopyCount(copies_);
        job->printer->setDuplex(duplex_ == TPrinterDuplex::dpLongSide    ? QPrinter::DuplexLongSide
                                : duplex_ == TPrinterDuplex::dpShortSide ? QPrinter::DuplexShortSide
                                                                         : QPrinter::DuplexNone);
        if (paperSource_ > 0) job->printer->setPaperSource(static_cast<QPrinter::PaperSource>(paperSource_ - 1));
        device = job->printer.get();
    }
    if (job->pdf && copies_ > 1) {
        // The PDF writer has no copy count: record the pages to repeat them at EndDoc.
        job->recording = true;
        job->pages.push_back(std::make_unique<QPicture>());
        if (!job->painter.begin(job->pages.back().get())) throw EPrinter("Cannot create the print file " + file);
        device = job->pdf.get();
    } else if (!job->painter.begin(device)) {
        if (!job->tempFile.isEmpty()) {
            job->pdf.reset();
            QFile::remove(job->tempFile);
            throw EPrinter("Cannot create the print file " + file);
        }
        throw EPrinter("Printer selected is not valid");
    }
    // A printer driver may keep its own resolution: pages are still drawn in ours.
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    if (dpiX > 0 && dpiY > 0 && (dpiX != resolution_ || dpiY != resolution_)) {
        job->scaleX = double(dpiX) / resolution_;
        job->scaleY = double(dpiY) / resolution_;
    }
    const TRect m = Margins();
    job->originX = m.Left;
    job->originY = m.Top;
    job_ = std::move(job);
    StartPagePainter();
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    auto& c = static_cast<TPrinterCanvas&>(Canvas());
    c.Font().SetPixelsPerInch(resolution_);
    c.SetPainter(&job_->painter);
}

// The page's painter draws in our pixels from the printable area's top-left.
void TPrinter::StartPagePainter() {
    QPainter& p = job_->painter;
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!job_->recording) p.scale(job_->scaleX, job_->scaleY);
    p.translate(job_->originX, job_->originY);
}

void TPrinter::NewPage() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    if (job_->recording) {
        auto& c = static_cast<TPrinterCanvas&>(Canvas());
        c.SetPainter(nullptr);
        job_->painter.end();
        job_->pages.push_back(std::make_unique<QPicture>());
        job_->painter.begin(job_->pages.back().get());
        StartPagePainter();
        c.SetPainter(&job_->painter);
    } else {
        static_cast<TPrinterCanvas&>(Canvas()).EndPage();
        if (job_->pdf) job_->pdf->newPage();
        else job_->printer->newPage();
    }
    ++pageNumber_;
}

void TPrinter::EndDoc() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    static_cast<TPrinterCanvas&>(Canvas()).SetPainter(nullptr);
    job_->painter.end();
    std::unique_ptr<Job> job = std::move(job_);
    printing_ = false;
    pageNumber_ = 0;
    // The title names this job only (and the file a job without a named file makes).
    title_.clear();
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
        const std::string file = QStringToCp1252(job->finalFile);
        if (std::rename(from.constData(), to.constData()) != 0) {
            QFile::remove(job->tempFile);
            throw EPrinter("Cannot write the print file " + file);
        }
        // The named file served this job; the next one without a name gets a new file.
        fileName_.clear();
        lastOutput_ = file;
        if (madeName_) ShowMessage("The printout was saved in the file " + file + ".");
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
    // The PDF file keeps the edge a printer's hardware would; a real printer keeps the margins
    // its driver needs.
    std::string name = PrinterName();
    if (name == PdfPrinterName || !QCoreApplication::instance()) {
        const int32_t edge = static_cast<int32_t>(int64_t(PdfHardwareMargin) * resolution_ / 100);
        return {edge, edge, edge, edge};
    }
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
