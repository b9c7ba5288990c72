// Qt's dialogs behind the dialog service.
#include "framework/widgets/qt_dialog_service.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "framework/graphics/colors.h"
#include "framework/graphics/printer.h"
#include "framework/graphics/qt_graphics.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/forms_p.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/core/pascal.h"

namespace fw {

namespace {

QMessageBox::StandardButton StandardOf(int id) {
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconOf(uint32_t flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The window a dialog belongs to and stays above: a Qt dialog in front (a file or print
// dialog) for what opens over it, else the form a modal window would belong to. The window
// system's active window alone may be none (the teacher is in another program) or a window
// disabled behind a modal form.
QWidget* ActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && !FindControl(active)) return active;
    if (TCustomForm* form = ModalParentForm()) return form->Widget();
    return active;
}

// A dialog opened while a window that keeps itself in front shows (a progress box) stays on
// top as well, so it comes up above that window and not hidden under it.
void KeepInFront(QWidget& dialog) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &dialog && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}

void PrepareFileDialog(QFileDialog& d, const TFileDialogRequest& r, std::vector<std::string>& filters) {
    d.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!r.Title.empty()) d.setWindowTitle(WindowTitleToQt(r.Title));
    filters = QtNameFilters(r.Filter);
    QStringList qf;
    for (const auto& f : filters) qf << ToQString(f);
    if (!qf.isEmpty()) {
        d.setNameFilters(qf);
        int i = std::clamp(r.FilterIndex, 1, static_cast<int>(qf.size())) - 1;
        d.selectNameFilter(qf.at(i));
    }
    if (!r.DefaultExt.empty()) d.setDefaultSuffix(ToQString(r.DefaultExt));
    if (!r.InitialDir.empty()) d.setDirectory(ToQString(r.InitialDir));
    if (!r.FileName.empty()) d.selectFile(ToQString(r.FileName));
}

void TakeFileResult(QFileDialog& d, TFileDialogRequest& r, const std::vector<std::string>& filters) {
    r.Files.clear();
    for (const QString& f : d.selectedFiles()) r.Files.push_back(ApplyDefaultExt(FromQString(f), r.DefaultExt));
    r.FileName = r.Files.empty() ? std::string() : r.Files.front();
    std::string chosen = FromQString(d.selectedNameFilter());
    for (size_t i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen) r.FilterIndex = static_cast<int>(i) + 1;
}

// The sixteen classic colours the font dialog offers.
const struct {
    const char* name;
    TColor color;
} kFontColors[] = {
    {"Black", clBlack},   {"Maroon", clMaroon}, {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy},     {"Purple", clPurple}, {"Teal", clTeal},   {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},       {"Lime", clLime},   {"Yellow", clYellow},
    {"Blue", clBlue},     {"Fuchsia", clFuchsia}, {"Aqua", clAqua}, {"White", clWhite},
};

}  // namespace

std::vector<std::string> QtNameFilters(const std::string& filter) {
    std::vector<std::string> out;
    for (const TFilterEntry& e : ParseDialogFilter(filter)) {
        std::string masks;
        for (const std::string& m : e.Masks) {
            std::vector<std::string> forms;
            if (m == "*.*" || m == "*")
                forms = {"*"};
            else {
                forms = {LowerCase(m)};
                if (UpperCase(m) != LowerCase(m)) forms.push_back(UpperCase(m));
                if (m != LowerCase(m) && m != UpperCase(m)) forms.push_back(m);
            }
            for (const auto& f : forms) {
                if (!masks.empty()) masks += ' ';
                masks += f;
            }
        }
        out.push_back(e.Description + " (" + masks + ")");
    }
    return out;
}

int TQtDialogService::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    QMessageBox box(IconOf(flags), WindowTitleToQt(caption), ToQString(text), QMessageBox::NoButton, ActiveWindow());
    for (int id : MessageBoxButtons(flags)) box.addButton(StandardOf(id));
    box.setDefaultButton(StandardOf(MessageBoxDefaultButton(flags)));
    box.setEscapeButton(StandardOf(MessageBoxEscapeResult(flags)));
    KeepInFront(box);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (int id : MessageBoxButtons(flags))
        if (clicked && box.button(StandardOf(id)) == clicked) return id;
    return MessageBoxEscapeResult(flags);
}

TModalResult TQtDialogService::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                          int /*helpContext*/) {
    static const char* kCaptions[] = {"Warning", "Error", "Information", "Confirm", ""};
    static const QMessageBox::Icon kIcons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                               QMessageBox::Information, QMessageBox::Question,
                                               QMessageBox::NoIcon};
    static const char* kButtons[] = {"&Yes", "&No",     "OK",           "Cancel",      "&Abort", "&Retry",
                                     "&Ignore", "&All", "N&o to All",   "Yes to &All", "&Help"};
    int t = static_cast<int>(type);
    std::string caption = type == TMsgDlgType::mtCustom ? ApplicationTitle() : kCaptions[t];
    QMessageBox box(kIcons[t], WindowTitleToQt(caption), ToQString(text), QMessageBox::NoButton, ActiveWindow());
    std::vector<std::pair<QPushButton*, TMsgDlgBtn>> made;
    TMsgDlgBtn def = buttons.Contains(TMsgDlgBtn::mbOK) ? TMsgDlgBtn::mbOK : TMsgDlgBtn::mbYes;
    for (int b = 0; b <= static_cast<int>(TMsgDlgBtn::mbHelp); ++b) {
        auto btn = static_cast<TMsgDlgBtn>(b);
        if (!buttons.Contains(btn)) continue;
        QPushButton* p = box.addButton(ToQString(kButtons[b]), QMessageBox::ActionRole);
        made.emplace_back(p, btn);
        if (btn == def) box.setDefaultButton(p);
    }
    TModalResult escape = MessageDlgEscapeResult(buttons);
    for (auto& [p, b] : made)
        if (ModalResultOfButton(b) == escape) box.setEscapeButton(p);
    KeepInFront(box);
    box.exec();
    for (auto& [p, b] : made)
        if (box.clickedButton() == p) return ModalResultOfButton(b);
    return escape;
}

void TQtDialogService::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, ToQString(ApplicationTitle()), ToQString(text), QMessageBox::Ok,
                    ActiveWindow());
    KeepInFront(box);
    box.exec();
}

bool TQtDialogService::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    QInputDialog box(ActiveWindow());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(WindowTitleToQt(caption));
    box.setLabelText(ToQString(prompt));
    box.setTextValue(ToQString(value));
    if (auto* edit = box.findChild<QLineEdit*>()) KeepToCp1252(edit);
    // The input box belongs to the window that asks: F1 in it opens that window's help page,
    // as F1 anywhere in the window itself does.
    TCustomForm* asking = Screen ? Screen->ActiveForm() : nullptr;
    const int32_t context = asking ? asking->HelpContext() : 0;
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &box);
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, &box, [context] {
        if (Application) Application->HelpContext(context);
    });
    KeepInFront(box);
    if (box.exec() != QDialog::Accepted) return false;
    value = FromQString(box.textValue());
    return true;
}

bool TQtDialogService::OpenFileDialog(TFileDialogRequest& request) {
    QFileDialog d(ActiveWindow());
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode((request.Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                  : (request.Options & ofFileMustExist) ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    std::vector<std::string> filters;
    PrepareFileDialog(d, request, filters);
    KeepInFront(d);
    if (d.exec() != QDialog::Accepted) return false;
    TakeFileResult(d, request, filters);
    return !request.FileName.empty();
}

bool TQtDialogService::SaveFileDialog(TFileDialogRequest& request) {
    QFileDialog d(ActiveWindow());
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, (request.Options & ofOverwritePrompt) == 0);
    std::vector<std::string> filters;
    PrepareFileDialog(d, request, filters);
    KeepInFront(d);
    if (d.exec() != QDialog::Accepted) return false;
    TakeFileResult(d, request, filters);
    return !request.FileName.empty();
}

bool TQtDialogService::BrowseFolderDialog(TFolderDialogRequest& request) {
    QFileDialog d(ActiveWindow(), ToQString(request.Title), ToQString(request.InitialFolder));
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    KeepInFront(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    request.Folder = FromQString(d.selectedFiles().front());
    return true;
}

bool TQtDialogService::ColorDialog(TColorDialogRequest& request) {
    for (size_t i = 0; i < request.CustomColors.size() && i < 16; ++i)
        QColorDialog::setCustomColor(static_cast<int>(i), ToQColor(request.CustomColors[i]));
    QColor c = QColorDialog::getColor(ToQColor(request.Color), ActiveWindow());
    if (!c.isValid()) return false;
    request.Color = FromQColor(c);
    request.CustomColors.clear();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        request.CustomColors.push_back(FromQColor(QColorDialog::customColor(i)));
    return true;
}

bool TQtDialogService::FontDialog(TFontDialogRequest& request) {
    // Qt's font chooser with the classic colour list beside its effects.
    QDialog dialog(ActiveWindow());
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* chooser = new QFontDialog(&dialog);
    chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QFont initial(MapFontName(request.Name));
    initial.setPointSize(std::max(1, request.Size));
    initial.setBold(request.Bold);
    initial.setItalic(request.Italic);
    initial.setUnderline(request.Underline);
    initial.setStrikeOut(request.StrikeOut);
    chooser->setCurrentFont(initial);
    chooser->setWindowFlags(Qt::Widget);
    layout->addWidget(chooser);
    QComboBox* colors = nullptr;
    if (request.ShowEffects) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(QStringLiteral("&Color:")));
        colors = new QComboBox();
        int current = 0;
        for (int i = 0; i < 16; ++i) {
            QPixmap swatch(16, 12);
            swatch.fill(ToQColor(kFontColors[i].color));
            colors->addItem(QIcon(swatch), QString::fromLatin1(kFontColors[i].name));
            if (ColorToRGB(kFontColors[i].color) == ColorToRGB(request.Color)) current = i;
        }
        colors->setCurrentIndex(current);
        row->addWidget(colors);
        row->addStretch();
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    KeepInFront(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    QFont f = chooser->currentFont();
    std::string family = FromQString(f.family());
    // A face chosen under the installed name of a classic font keeps the classic name.
    if (MapFontName(request.Name) != f.family()) request.Name = family;
    request.Size = f.pointSize() > 0 ? f.pointSize() : request.Size;
    request.Bold = f.bold();
    request.Italic = f.italic();
    request.Underline = f.underline();
    request.StrikeOut = f.strikeOut();
    if (colors) request.Color = kFontColors[colors->currentIndex()].color;
    return true;
}

namespace {

// A Qt printer set up as the request proposes: the printer picked or the PDF file printer with
// its file, the paper, orientation, copies, duplex and tray.
template <class Request>
void ProposeToQt(QPrinter& printer, const Request& r) {
    if (r.PrinterName.empty() || r.PrinterName == PdfPrinterName) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ToQString(r.FileName));
    } else {
        printer.setPrinterName(ToQString(r.PrinterName));
    }
    if (r.PaperWidth > 0 && r.PaperHeight > 0)
        printer.setPageSize(QPageSize(QSizeF(r.PaperWidth / 100.0, r.PaperHeight / 100.0), QPageSize::Inch, QString(),
                                      QPageSize::FuzzyMatch));
    printer.setPageOrientation(r.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, r.Copies));
    printer.setDuplex(r.Duplex == 1 ? QPrinter::DuplexLongSide : r.Duplex == 2 ? QPrinter::DuplexShortSide : QPrinter::DuplexNone);
    if (r.PaperSource > 0) printer.setPaperSource(static_cast<QPrinter::PaperSource>(r.PaperSource - 1));
}

// The teacher's choices in the Qt dialog back into the request.
template <class Request>
void TakeFromQt(const QPrinter& printer, Request& r) {
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) {
        r.PrinterName = PdfPrinterName;
        r.FileName = FromQString(printer.outputFileName());
    } else {
        r.PrinterName = FromQString(printer.printerName());
        r.FileName.clear();
    }
    const QSizeF inches = printer.pageLayout().pageSize().size(QPageSize::Inch);
    r.PaperWidth = static_cast<int32_t>(std::lround(inches.width() * 100));
    r.PaperHeight = static_cast<int32_t>(std::lround(inches.height() * 100));
    r.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    r.Copies = printer.copyCount();
    r.Duplex = printer.duplex() == QPrinter::DuplexLongSide ? 1 : printer.duplex() == QPrinter::DuplexShortSide ? 2 : 0;
    r.PaperSource = static_cast<int>(printer.paperSource()) + 1;
}

}  // namespace

bool TQtDialogService::PrintDialog(TPrintDialogRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    ProposeToQt(printer, request);
    printer.setCollateCopies(request.Collate);
    if (request.MaxPage > 0) printer.setFromTo(std::max(request.FromPage, request.MinPage), request.ToPage);
    QPrintDialog d(&printer, ActiveWindow());
    if (request.MaxPage > 0) d.setMinMax(std::max(1, request.MinPage), request.MaxPage);
    QAbstractPrintDialog::PrintDialogOptions opts = QAbstractPrintDialog::PrintToFile;
    if (request.AllowPageNums) opts |= QAbstractPrintDialog::PrintPageRange;
    if (request.AllowSelection) opts |= QAbstractPrintDialog::PrintSelection;
    opts |= QAbstractPrintDialog::PrintCollateCopies;
    d.setOptions(opts);
    if (request.PrintRange == TPrintRange::prPageNums) d.setPrintRange(QAbstractPrintDialog::PageRange);
    if (request.PrintRange == TPrintRange::prSelection) d.setPrintRange(QAbstractPrintDialog::Selection);
    KeepInFront(d);
    if (d.exec() != QDialog::Accepted) return false;
    TakeFromQt(printer, request);
    request.Collate = printer.collateCopies();
    request.PrintToFile = request.PrinterName == PdfPrinterName;
    switch (d.printRange()) {
    case QAbstractPrintDialog::PageRange:
        request.PrintRange = TPrintRange::prPageNums;
        request.FromPage = d.fromPage();
        request.ToPage = d.toPage();
        break;
    case QAbstractPrintDialog::Selection: request.PrintRange = TPrintRange::prSelection; break;
    default: request.PrintRange = TPrintRange::prAllPages; break;
    }
    return true;
}

// The printer set-up of this system: Qt's printer chooser with the printer (or the PDF file
// printer and its file), and under Properties the paper, orientation and the printer's own
// settings; no page range. Its own copies stay as the caller gave them.
bool TQtDialogService::PrinterSetupDialog(TPrinterSetupRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    ProposeToQt(printer, request);
    QPrintDialog d(&printer, ActiveWindow());
    d.setWindowTitle(QStringLiteral("Print Setup"));
    d.setOptions(QAbstractPrintDialog::PrintToFile);
    // Setting up prints nothing yet: its button says OK.
    if (auto* box = d.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    const int copies = request.Copies;
    KeepInFront(d);
    if (d.exec() != QDialog::Accepted) return false;
    TakeFromQt(printer, request);
    request.Copies = copies;
    return true;
}

}  // namespace fw
