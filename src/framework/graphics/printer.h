#pragma once
// TPrinter: the printer object. Printing draws each page on Canvas in device pixels
// (PageWidth x PageHeight at Resolution dots per inch; fonts measured at that resolution),
// from the top-left of the printable area, as on a real printer.
// With a real printer chosen the pages go to it through the system's print service; with
// none (the usual case on this system, and the default) they go to a PDF file, written whole
// at EndDoc (removed on Abort): the file the teacher named for the job (SetFileName, which
// the print dialogs call), else a new file beside the last file named, and the teacher is
// told where it went.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"

namespace fw {

enum class TPrinterOrientation : uint8_t { poPortrait, poLandscape };
// Two-sided printing as the printer's driver names it.
enum class TPrinterDuplex : uint8_t { dpSimplex, dpLongSide, dpShortSide };

// The paper the printer starts with: Letter where the locale measures in inches (and in the
// plain "C" locale), A4 elsewhere; in 0.01 inch, portrait.
void DefaultPaperSize(int32_t& widthHundredthsInch, int32_t& heightHundredthsInch);
// The unprintable edge the PDF file printer keeps on every side, as a printer's hardware does
// (0.01 inch).
inline constexpr int32_t PdfHardwareMargin = 25;

// GetDeviceCaps indexes and answers.
inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int RC_BITBLT = 0x1;
inline constexpr int RC_DI_BITMAP = 0x80;
inline constexpr int RC_STRETCHBLT = 0x800;
inline constexpr int RC_STRETCHDIB = 0x2000;

FW_DECLARE_EXCEPTION(EPrinter, Exception)

// The printers the program may choose from. The default lists the system's printers; tests
// replace it. The PDF file printer is always there, after them. The list is asked for once
// and kept, as the printer object keeps it; setting a provider asks again.
using TPrinterListProvider = std::function<std::vector<std::string>()>;
void SetPrinterListProvider(TPrinterListProvider provider);
// The name of the PDF file printer in the list.
extern const char* const PdfPrinterName;

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    std::vector<std::string> Printers() const;
    int PrinterIndex() const { return printerIndex_; }
    // -1 chooses the default (the first printer); raises EPrinter("Printer index out of range").
    void SetPrinterIndex(int index);
    std::string PrinterName() const;

    // Raises EPrinter("Printing in progress") when already printing.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Stops the job: nothing is printed and the PDF file is not written.
    void Abort();
    bool Aborted() const { return aborted_; }
    bool Printing() const { return printing_; }
    int PageNumber() const { return pageNumber_; }

    // The page's printable size in device pixels: the physical page less the margins the
    // printer cannot print on.
    int32_t PageWidth() const;
    int32_t PageHeight() const;
    // The whole sheet in device pixels, and the margins the printer keeps (the printable
    // area starts at Left, Top: the physical offsets); the PDF file printer keeps a quarter
    // of an inch.
    int32_t PhysicalWidth() const;
    int32_t PhysicalHeight() const;
    TRect Margins() const;
    // The printer's capabilities by the classic indexes (HORZRES, PHYSICALOFFSETX ...).
    int32_t GetDeviceCaps(int index) const;
    int32_t Resolution() const { return resolution_; }
    // Raises EPrinter while printing.
    void SetResolution(int32_t dpi);
    // Paper size in 0.01 inch (850 x 1100 for Letter), portrait.
    void SetPaperSize(int32_t widthHundredthsInch, int32_t heightHundredthsInch);
    int32_t PaperWidth() const { return paperWidth_; }
    int32_t PaperHeight() const { return paperHeight_; }
    // The printer's own settings, kept from job to job and handed to a real printer; the PDF
    // file printer has no trays and prints one side. PaperSource is the driver's bin number
    // (0: the printer's own choice).
    TPrinterDuplex Duplex() const { return duplex_; }
    void SetDuplex(TPrinterDuplex d) { duplex_ = d; }
    int PaperSource() const { return paperSource_; }
    void SetPaperSource(int bin) { paperSource_ = bin < 0 ? 0 : bin; }
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation o);
    // Copies of the whole document; the PDF file printer repeats the pages that often.
    int Copies() const { return copies_; }
    void SetCopies(int n) { copies_ = n < 1 ? 1 : n; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }
    // The file the next job of the PDF file printer writes, as the teacher named it (empty:
    // the job makes a new file). The name is used by one job; the folder it lies in is where
    // later jobs without a named file go.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& path);
    // The last file named in this run (what a print dialog proposes), else a new file's name.
    std::string ProposedFileName() const;
    // A file in the output folder that no printout has used yet, named after the job's title.
    std::string NewOutputFileName() const;
    // Where jobs without a named file go: the folder of the last file named while it exists, or
    // the folder set for them (made when missing), else the user's documents folder (made when
    // it is missing), else the home folder. Whichever of the two was given last counts.
    std::string OutputFolder() const;
    void SetOutputFolder(const std::string& folder);
    // The file the last finished PDF job wrote.
    const std::string& LastOutputFile() const { return lastOutput_; }

    // The page canvas; drawing on it outside BeginDoc..EndDoc only measures.
    TCanvas& Canvas();

private:
    struct Job;
    std::unique_ptr<Job> job_;
    std::unique_ptr<TCanvas> canvas_;
    int printerIndex_ = -1;
    int pageNumber_ = 0;
    bool printing_ = false;
    bool aborted_ = false;
    int32_t resolution_ = 300;
    int32_t paperWidth_ = 0;
    int32_t paperHeight_ = 0;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    TPrinterDuplex duplex_ = TPrinterDuplex::dpSimplex;
    int paperSource_ = 0;
    int copies_ = 1;
    std::string title_;
    std::string fileName_;
    std::string lastNamed_;
    std::string outputFolder_;
    bool outputFolderNamed_ = false;  // outputFolder_ is the folder of the last file named
    std::string lastOutput_;
    // The job writes a file it named itself: the teacher is told where it went.
    bool madeName_ = false;
    void StartPagePainter();
};

// The one printer of the program.
TPrinter& Printer();

}  // namespace fw
