// The standard controls over Qt widgets.
#include "framework/widgets/stdctrls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <functional>

#include "framework/core/line_breaks.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "framework/graphics/qt_graphics.h"
#include "framework/widgets/application.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/control_bridge.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/qt_bridge.h"

namespace fw {

namespace {

std::string StripAccel(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += s[i];
    }
    return r;
}

char UpperAnsi(char c) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char>(u - 32);
    if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16);
    if (u == 0xFF) return static_cast<char>(0x9F);
    return c;
}
char LowerAnsi(char c) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
    if (u == 0x9F) return static_cast<char>(0xFF);
    return c;
}

// What an edit box (and a combo box's edit part) holds when its MaxLength is 0, as the classic
// edit control does.
constexpr int kEditTextLimit = 32767;

// A line of a list or a combo box shows at most what an edit box holds: more never fits on a
// screen, and Qt measures and lays out the whole of a line at every paint of it and every
// drop-down of its list (seconds for an item of a megabyte). The item is kept whole.
constexpr size_t kLongestShownLine = kEditTextLimit;

// A line of a list (a list box's, a list-only combo box's) shows its item on one line: each
// break in the item as a blank. The item itself is kept as it was given.
QString ListLineToQt(const std::string& item) {
    // Folding breaks at most halves the text: twice the line's length folds into a whole line.
    std::string line = LineBreaksAsBlanks(std::string_view(item).substr(0, 2 * kLongestShownLine));
    if (line.size() > kLongestShownLine) line.resize(kLongestShownLine);
    return ToQString(line);
}

// A combo box's line: one line in a list-only box; as it is where the line is also the edit's
// text, which Qt copies from the line chosen (the edit holds no more than that either).
QString ComboLineToQt(const QComboBox* c, const std::string& item) {
    return c->isEditable() ? ToQString(item.substr(0, kLongestShownLine)) : ListLineToQt(item);
}

int CompareFold(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(UpperAnsi(a[i])), y = static_cast<unsigned char>(UpperAnsi(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Text of a multi-line Qt editor in the program's form: lines joined by CR LF.
std::string ToCrLf(const QString& s) {
    std::string t = FromQString(s);
    std::string r;
    r.reserve(t.size() + t.size() / 16);
    for (char c : t) {
        if (c == '\n')
            r += "\r\n";
        else
            r += c;
    }
    return r;
}
QString FromCrLf(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            r += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else
            r += s[i];
    }
    return ToQString(r);
}

// The byte offset in CR LF text of a Qt character position, and back.
int CrLfOffset(const QString& text, int qtPos) {
    int extra = 0;
    for (int i = 0; i < qtPos && i < text.size(); ++i)
        if (text.at(i) == QChar('\n')) ++extra;
    return qtPos + extra;
}
int QtOffset(const QString& text, int crlfPos) {
    int bytes = 0, i = 0;
    for (; i < text.size() && bytes < crlfPos; ++i) bytes += text.at(i) == QChar('\n') ? 2 : 1;
    return i;
}

TCustomForm* FormOf(TControl* c) { return c->ParentForm(); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Owner-drawn items

TCanvas& TOwnerDrawHelper::Canvas(const TFont& font) {
    if (drawing_ && item_) return item_->Canvas();
    if (!measure_) measure_ = std::make_unique<TCanvas>();
    measure_->SetFont(font);
    return *measure_;
}

void TOwnerDrawHelper::DrawItem(TControl* control, const TFont& font, TColor color, int index,
                                const std::string& text, const TRect& rect, TOwnerDrawState state,
                                const TDrawItemEvent& onDraw, QPainter& painter) {
    if (rect.IsEmpty() || drawing_) return;
    if (!item_) item_ = std::make_unique<TBitmap>();
    item_->SetSize(rect.Width(), rect.Height());
    TCanvas& c = item_->Canvas();
    c.SetOrigin(-rect.Left, -rect.Top);
    c.SetFont(font);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(color);
    c.Pen().SetColor(clBlack);
    if (state.Contains(TOwnerDrawStateElement::odSelected)) {
        c.Brush().SetColor(clHighlight);
        c.Font().SetColor(clHighlightText);
    }
    drawing_ = true;
    Guarded(control, [&] {
        if (onDraw) {
            onDraw(control, index, rect, state);
        } else {
            c.FillRect(rect);
            c.TextOut(rect.Left + 2, rect.Top, text);
        }
    });
    drawing_ = false;
    c.SetOrigin(0, 0);
    painter.drawImage(rect.Left, rect.Top, BitmapImage(*item_));
}

namespace {

// Paints the items of an owner-drawn list through the control's OnDrawItem.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(TControl* control, QObject* parent) : QStyledItemDelegate(parent), control_(control) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        TOwnerDrawState state;
        if (option.state & QStyle::State_Selected) state.Include(TOwnerDrawStateElement::odSelected);
        if (option.state & QStyle::State_HasFocus) state.Include(TOwnerDrawStateElement::odFocused);
        if (!(option.state & QStyle::State_Enabled)) state.Include(TOwnerDrawStateElement::odDisabled);
        QRect r = option.rect;
        TRect rect = Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        std::string text = FromQString(index.data().toString());
        if (auto* list = dynamic_cast<TCustomListBox*>(control_))
            list->OwnerDraw().DrawItem(list, *list->Font(), list->Color(), index.row(), text, rect, state,
                                       list->OnDrawItem, *painter);
        else if (auto* combo = dynamic_cast<TComboBox*>(control_))
            combo->OwnerDraw().DrawItem(combo, *combo->Font(), combo->Color(), index.row(), text, rect, state,
                                        combo->OnDrawItem, *painter);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        int h = 16;
        if (auto* list = dynamic_cast<TCustomListBox*>(control_)) {
            h = list->ItemHeight();
            if (list->Style() == TListBoxStyle::lbOwnerDrawVariable && list->OnMeasureItem)
                Guarded(list, [&] { list->OnMeasureItem(list, index.row(), h); });
        } else if (auto* combo = dynamic_cast<TComboBox*>(control_)) {
            h = combo->ItemHeight();
            if (combo->Style() == TComboBoxStyle::csOwnerDrawVariable && combo->OnMeasureItem)
                Guarded(combo, [&] { combo->OnMeasureItem(combo, index.row(), h); });
        }
        return QSize(option.rect.width(), std::max(1, h));
    }

private:
    TControl* control_;
};

// Qt's lists and combo boxes do not take ownership of an item delegate. Ours are children of
// the widget, so they go with it; one that a later style replaces goes at once.
template <class Widget>
void SetItemDelegate(Widget* w, QAbstractItemDelegate* next) {
    QPointer<QAbstractItemDelegate> old = w->itemDelegate();
    w->setItemDelegate(next);
    if (old && old != next && old->parent() == w) delete old.data();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
    auto* l = new QLabel();
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFocusPolicy(Qt::NoFocus);
    AttachWidget(l);
    Bridge()->MouseClicks = true;
    SetParentColor(true);
    SetBounds(0, 0, 65, 13);
}

std::string TLabel::DisplayText() const { return showAccelChar_ ? StripAccel(text_) : text_; }

void TLabel::UpdateLabel() {
    auto* l = static_cast<QLabel*>(Widget());
    if (!l) return;
    l->setText(ToQString(DisplayText()));
    l->setWordWrap(wordWrap_);
    Qt::Alignment a = alignment_ == TAlignment::taCenter         ? Qt::AlignHCenter
                      : alignment_ == TAlignment::taRightJustify ? Qt::AlignRight
                                                                 : Qt::AlignLeft;
    a |= layout_ == TTextLayout::tlCenter ? Qt::AlignVCenter : layout_ == TTextLayout::tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    l->setAlignment(a);
    l->setAutoFillBackground(!transparent_);
    if (autoSize_) {
        QFontMetrics fm(ToQFont(*Font()));
        QString t = l->text();
        if (wordWrap_) {
            QRect r = fm.boundingRect(QRect(0, 0, std::max(Width(), 1), 100000), Qt::TextWordWrap, t);
            SetBounds(Left(), Top(), Width(), std::max(r.height(), fm.height()));
        } else {
            // As wide as the framework's text metrics measure it too (whole-pixel advances),
            // so whatever measures the caption that way finds it whole.
            int w = 0;
            for (const QString& line : t.split('\n')) w = std::max(w, fm.horizontalAdvance(line));
            TCanvas measure;
            measure.Font().Assign(*Font());
            const std::string shown = DisplayText();
            for (size_t from = 0; from <= shown.size();) {
                size_t to = shown.find('\n', from);
                if (to == std::string::npos) to = shown.size();
                std::string line = shown.substr(from, to - from);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                w = std::max(w, measure.TextWidth(line));
                from = to + 1;
            }
            int lines = static_cast<int>(t.count('\n')) + 1;
            SetBounds(Left(), Top(), w, fm.height() * lines);
        }
    }
}

void TLabel::ChangeFontScale(const TFontScale& s) {
    if (autoSize_ && !wordWrap_) SetBounds(s.X(Left()), s.Y(Top()), Width(), Height());
    else TControl::ChangeFontScale(s);
    UpdateLabel();
}

void TLabel::SetTextValue(const std::string& s) {
    text_ = s;
    UpdateLabel();
}
void TLabel::FontChanged() {
    TControl::FontChanged();
    UpdateLabel();
}
void TLabel::SetAlignment(TAlignment a) { alignment_ = a; UpdateLabel(); }
void TLabel::SetAutoSize(bool v) { autoSize_ = v; UpdateLabel(); }
void TLabel::SetWordWrap(bool v) { wordWrap_ = v; UpdateLabel(); }
void TLabel::SetLayout(TTextLayout l) { layout_ = l; UpdateLabel(); }
void TLabel::SetTransparent(bool v) { transparent_ = v; UpdateLabel(); }
void TLabel::SetShowAccelChar(bool v) { showAccelChar_ = v; UpdateLabel(); }

void TLabel::SetFocusControl(TWinControl* c) {
    focusControl_ = c;
    if (c) c->FreeNotification(this);
}

void TLabel::Notification(TComponent* c, TOperation op) {
    TControl::Notification(c, op);
    if (op == TOperation::opRemove && c == focusControl_) focusControl_ = nullptr;
}

bool TLabel::DialogChar(char) {
    if (!showAccelChar_ || !focusControl_ || !focusControl_->CanFocus()) return false;
    focusControl_->SetFocus();
    return true;
}

// ---------------------------------------------------------------------------------------
// Buttons

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    auto* b = new QPushButton();
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QPushButton::clicked, [this](bool) { Guarded(this, [this] { Click(); }); });
    AttachWidget(b);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void TButton::SetTextValue(const std::string& s) {
    text_ = s;
    if (auto* b = static_cast<QPushButton*>(Widget())) b->setText(ToQString(s));
}

void TButton::SetDefault(bool v) {
    default_ = v;
    if (auto* b = static_cast<QPushButton*>(Widget())) b->setDefault(v);
}

void TButton::DoClick() {
    if (TCustomForm* f = FormOf(this)) f->SetModalResult(modalResult_);
    TWinControl::DoClick();
}

bool TButton::DialogChar(char) {
    if (!CanFocus()) return false;
    Click();
    return true;
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), glyph_(std::make_unique<TBitmap>()) {}

void TBitBtn::SetKind(TBitBtnKind k) {
    kind_ = k;
    struct KindInfo {
        const char* caption;
        TModalResult result;
        bool isDefault, isCancel;
    };
    static const KindInfo kInfo[] = {
        {"", mrNone, false, false},      {"OK", mrOk, true, false},         {"Cancel", mrCancel, false, true},
        {"&Help", mrNone, false, false}, {"&Yes", mrYes, true, false},      {"&No", mrNo, false, true},
        {"&Close", mrNone, false, false}, {"Abort", mrAbort, false, true},  {"&Retry", mrRetry, false, false},
        {"&Ignore", mrIgnore, false, false}, {"&All", mrAll, false, false},
    };
    if (k == TBitBtnKind::bkCustom) return;
    const KindInfo& info = kInfo[static_cast<int>(k)];
    SetCaption(info.caption);
    SetModalResult(info.result);
    if (info.isDefault) SetDefault(true);
    if (info.isCancel) SetCancel(true);
}

TBitmap& TBitBtn::Glyph() { return *glyph_; }

void TBitBtn::SetGlyph(const TBitmap& b) {
    glyph_->Assign(b);
    UpdateIcon();
}

void TBitBtn::SetLayout(TButtonLayout l) {
    layout_ = l;
    if (auto* b = static_cast<QPushButton*>(Widget()))
        b->setLayoutDirection(l == TButtonLayout::blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TBitBtn::SetNumGlyphs(int n) {
    numGlyphs_ = std::clamp(n, 1, 4);
    UpdateIcon();
}

void TBitBtn::UpdateIcon() {
    auto* b = static_cast<QPushButton*>(Widget());
    if (!b) return;
    if (glyph_->Empty()) {
        b->setIcon(QIcon());
        return;
    }
    // The first of NumGlyphs pictures side by side; the bottom-left pixel's colour is clear.
    QImage img = BitmapImage(*glyph_).copy(0, 0, glyph_->Width() / numGlyphs_, glyph_->Height());
    QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    QRgb clear = argb.pixel(0, argb.height() - 1);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (argb.pixel(x, y) == clear) argb.setPixel(x, y, 0);
    b->setIcon(QIcon(QPixmap::fromImage(argb)));
    b->setIconSize(argb.size());
}

void TBitBtn::DoClick() {
    if (kind_ == TBitBtnKind::bkClose) {
        if (TCustomForm* f = FormOf(this)) {
            TWinControl::DoClick();
            f->Close();
            return;
        }
    }
    TButton::DoClick();
}

// ---------------------------------------------------------------------------------------
// Check box and radio button

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    auto* b = new QCheckBox();
    b->setFocusPolicy(Qt::StrongFocus);
    // The teacher's click: the framework decides the next state (Qt's own change is undone).
    QObject::connect(b, &QCheckBox::clicked, [this](bool) { Guarded(this, [this] { Toggle(); }); });
    AttachWidget(b);
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetTextValue(const std::string& s) {
    text_ = s;
    if (auto* b = static_cast<QCheckBox*>(Widget())) b->setText(ToQString(s));
}

void TCheckBox::PushState() {
    auto* b = static_cast<QCheckBox*>(Widget());
    if (!b) return;
    QSignalBlocker block(b);
    b->setTristate(allowGrayed_ || state_ == TCheckBoxState::cbGrayed);
    b->setCheckState(state_ == TCheckBoxState::cbChecked  ? Qt::Checked
                     : state_ == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
}

void TCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) {
        PushState();
        return;
    }
    state_ = s;
    PushState();
    Click();
}

void TCheckBox::SetAllowGrayed(bool v) {
    allowGrayed_ = v;
    if (!v && state_ == TCheckBoxState::cbGrayed) state_ = TCheckBoxState::cbUnchecked;
    PushState();
}

void TCheckBox::SetAlignment(TAlignment a) {
    alignment_ = a;
    if (auto* b = Widget()) b->setLayoutDirection(a == TAlignment::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::Toggle() {
    switch (state_) {
    case TCheckBoxState::cbUnchecked:
        SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    }
}

bool TCheckBox::DialogChar(char) {
    if (!CanFocus()) return false;
    SetFocus();
    Toggle();
    return true;
}

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
    auto* b = new QRadioButton();
    b->setAutoExclusive(false);
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QRadioButton::clicked, [this](bool) {
        Guarded(this, [this] {
            if (checked_)
                PushChecked();  // a checked radio button stays checked
            else
                SetChecked(true);
        });
    });
    AttachWidget(b);
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetTextValue(const std::string& s) {
    text_ = s;
    if (auto* b = static_cast<QRadioButton*>(Widget())) b->setText(ToQString(s));
}

void TRadioButton::PushChecked() {
    auto* b = static_cast<QRadioButton*>(Widget());
    if (!b) return;
    QSignalBlocker block(b);
    b->setChecked(checked_);
}

void TRadioButton::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    PushChecked();
    SetTabStop(v);
    if (!v) return;
    if (TWinControl* p = Parent())
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)); r && r != this && r->checked_) {
                r->checked_ = false;
                r->PushChecked();
                r->SetTabStop(false);
            }
    Click();
}

void TRadioButton::SetAlignment(TAlignment a) {
    alignment_ = a;
    if (auto* b = Widget()) b->setLayoutDirection(a == TAlignment::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

bool TRadioButton::DialogChar(char) {
    if (!CanFocus()) return false;
    SetFocus();
    SetChecked(true);
    return true;
}

// ---------------------------------------------------------------------------------------
// Edits

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) { color_ = clWindow; }

void TCustomEdit::SetMaxLength(int n) { maxLength_ = std::max(0, n); }
void TCustomEdit::SetReadOnly(bool v) { readOnly_ = v; }
void TCustomEdit::SetCharCase(TEditCharCase c) {
    charCase_ = c;
    if (c == TEditCharCase::ecNormal) return;
    std::string t = Text();
    for (char& ch : t) ch = c == TEditCharCase::ecUpperCase ? UpperAnsi(ch) : LowerAnsi(ch);
    SetText(t);
}

void TCustomEdit::SelectAll() {
    SetSelStart(0);
    SetSelLength(static_cast<int>(Text().size()));
}

void TCustomEdit::CopyToClipboard() {
    std::string s = SelText();
    if (!s.empty()) QGuiApplication::clipboard()->setText(FromCrLf(s));
}

void TCustomEdit::CutToClipboard() {
    if (readOnly_) return;
    CopyToClipboard();
    SetSelText(std::string());
}

void TCustomEdit::PasteFromClipboard() {
    if (readOnly_) return;
    // A clipboard without text pastes nothing: the selection stays.
    std::string text;
    if (Clipboard().TextToPaste(text) && !text.empty()) SetSelText(text);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    if (Key == 0) return;
    if (charCase_ == TEditCharCase::ecUpperCase) Key = UpperAnsi(Key);
    else if (charCase_ == TEditCharCase::ecLowerCase) Key = LowerAnsi(Key);
}

void TCustomEdit::DoEnter() {
    if (autoSelect_ && dynamic_cast<TEdit*>(this)) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CUT: CutToClipboard(); break;
    case WM_COPY: CopyToClipboard(); break;
    case WM_PASTE: PasteFromClipboard(); break;
    case WM_CLEAR: ClearSelection(); break;
    case WM_UNDO: Undo(); break;
    case EM_SETSEL: {
        int a = static_cast<int>(Message.WParam), b = static_cast<int>(Message.LParam);
        if (a < 0) {
            SetSelLength(0);
            break;
        }
        if (b < 0) b = static_cast<int>(Text().size());
        SetSelStart(std::min(a, b));
        SetSelLength(std::abs(b - a));
        break;
    }
    case EM_GETSEL:
        Message.Result = MakeLParam(SelStart(), SelStart() + SelLength());
        break;
    default: TWinControl::DefaultHandler(Message); break;
    }
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    auto* e = new QLineEdit();
    e->setFocusPolicy(Qt::StrongFocus);
    e->setMaxLength(kEditTextLimit);
    KeepToCp1252(e);
    QObject::connect(e, &QLineEdit::textChanged, [this](const QString&) { Guarded(this, [this] { Change(); }); });
    AttachWidget(e);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

std::string TEdit::GetText() const {
    auto* e = static_cast<QLineEdit*>(Widget());
    return e ? FromQString(e->text()) : text_;
}

void TEdit::SetTextValue(const std::string& s) {
    auto* e = static_cast<QLineEdit*>(Widget());
    if (!e) return;
    std::string t = maxLength_ > 0 && static_cast<int>(s.size()) > maxLength_ ? s.substr(0, static_cast<size_t>(maxLength_)) : s;
    const QString text = ToQString(t);
    const bool changed = e->text() != text;
    {
        // Text set by code shows from its first letter with the caret before it, as a classic
        // edit does, before OnChange hears of it (Qt leaves the caret at the end and shows the
        // last letters of a text wider than the edit).
        const QSignalBlocker quiet(e);
        e->setText(text);
        e->setCursorPosition(0);
    }
    e->setModified(false);
    if (changed) Guarded(this, [this] { Change(); });
}

void TEdit::SetPasswordChar(char c) {
    passwordChar_ = c;
    if (auto* e = static_cast<QLineEdit*>(Widget())) e->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetMaxLength(int n) {
    TCustomEdit::SetMaxLength(n);
    if (auto* e = static_cast<QLineEdit*>(Widget())) e->setMaxLength(maxLength_ > 0 ? maxLength_ : kEditTextLimit);
}

void TEdit::SetReadOnly(bool v) {
    TCustomEdit::SetReadOnly(v);
    if (auto* e = static_cast<QLineEdit*>(Widget())) e->setReadOnly(v);
}

bool TEdit::Modified() const {
    auto* e = static_cast<QLineEdit*>(Widget());
    return e && e->isModified();
}

void TEdit::SetModified(bool v) {
    if (auto* e = static_cast<QLineEdit*>(Widget())) e->setModified(v);
}

int TEdit::SelStart() const {
    auto* e = static_cast<QLineEdit*>(Widget());
    if (!e) return 0;
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TEdit::SetSelStart(int v) {
    if (auto* e = static_cast<QLineEdit*>(Widget())) {
        e->deselect();
        e->setCursorPosition(std::clamp(v, 0, static_cast<int>(e->text().size())));
    }
}

int TEdit::SelLength() const {
    auto* e = static_cast<QLineEdit*>(Widget());
    return e ? static_cast<int>(e->selectionLength()) : 0;
}

void TEdit::SetSelLength(int v) {
    auto* e = static_cast<QLineEdit*>(Widget());
    if (!e) return;
    int start = SelStart();
    int len = std::clamp(v, 0, static_cast<int>(e->text().size()) - start);
    if (len == 0) {
        e->deselect();
        e->setCursorPosition(start);
    } else
        e->setSelection(start, len);
}

std::string TEdit::SelText() const {
    auto* e = static_cast<QLineEdit*>(Widget());
    return e ? FromQString(e->selectedText()) : std::string();
}

void TEdit::SetSelText(const std::string& s) {
    auto* e = static_cast<QLineEdit*>(Widget());
    if (!e) return;
    // insert() replaces the selection; MaxLength still holds.
    e->insert(ToQString(s));
}

void TEdit::Undo() {
    if (auto* e = static_cast<QLineEdit*>(Widget())) e->undo();
}

// Masked edit --------------------------------------------------------------------------

TMaskEdit::TMaskEdit(TComponent* AOwner) : TEdit(AOwner) {}

void TMaskEdit::SetEditMask(const std::string& mask) {
    editMask_ = mask;
    auto* e = static_cast<QLineEdit*>(Widget());
    // Sections: picture ; keep literals (0/1) ; blank character.
    std::string picture = mask;
    saveLiterals_ = true;
    blank_ = '_';
    size_t semi = std::string::npos;
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\') {
            ++i;
            continue;
        }
        if (mask[i] == ';') {
            semi = i;
            break;
        }
    }
    if (semi != std::string::npos) {
        picture = mask.substr(0, semi);
        std::string rest = mask.substr(semi + 1);
        if (!rest.empty()) saveLiterals_ = rest[0] != '0';
        size_t semi2 = rest.find(';');
        if (semi2 != std::string::npos && semi2 + 1 < rest.size()) blank_ = rest[semi2 + 1];
    }
    // The picture language maps onto Qt's input masks nearly letter for letter.
    std::string qt;
    literalMask_.clear();
    for (size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        switch (c) {
        case '!': break;  // leading blanks: nothing to do with Qt's masks
        case '<':
            if (i + 1 < picture.size() && picture[i + 1] == '>') {
                qt += '!';
                ++i;
            } else
                qt += '<';
            break;
        case '>': qt += '>'; break;
        case '0': case '9': case '#': case 'L': case 'l': case 'A': case 'a': case 'C': case 'c':
            qt += c == 'C' ? 'X' : c == 'c' ? 'x' : c;
            literalMask_ += '0';
            break;
        case '\\':
            if (i + 1 < picture.size()) {
                qt += '\\';
                qt += picture[++i];
                literalMask_ += '1';
            }
            break;
        case '_':
            qt += ' ';
            literalMask_ += '1';
            break;
        default:
            if (std::string("0123456789#LlAaCcXxNnHhBb>!<\\[]{}").find(c) != std::string::npos) qt += '\\';
            qt += c;
            literalMask_ += '1';
            break;
        }
    }
    if (!picture.empty()) qt += std::string(";") + blank_;
    if (e) e->setInputMask(ToQString(qt));
}

std::string TMaskEdit::EditText() const {
    auto* e = static_cast<QLineEdit*>(Widget());
    return e ? FromQString(e->displayText()) : std::string();
}

void TMaskEdit::SetEditText(const std::string& s) {
    if (auto* e = static_cast<QLineEdit*>(Widget())) e->setText(ToQString(s));
}

std::string TMaskEdit::GetText() const {
    if (editMask_.empty()) return TEdit::GetText();
    std::string shown = EditText();
    std::string r;
    for (size_t i = 0; i < shown.size(); ++i) {
        bool literal = i < literalMask_.size() && literalMask_[i] == '1';
        char c = shown[i];
        if (literal) {
            if (saveLiterals_) r += c;
        } else
            r += c == blank_ ? ' ' : c;
    }
    return r;
}

// Memo -----------------------------------------------------------------------------------

// The memo's lines are the lines of its text, changed in place as the classic edit control
// changes them: a new line goes in front of the line at its index with its own CR LF, or
// after the last line with a CR LF in front when that line has text; so adding to a text
// that ends in a line break keeps the final break. While an update is open the changes
// collect in the text and reach the editor at its end.
class TMemo::MemoStrings : public TStrings {
public:
    explicit MemoStrings(TMemo* memo) : memo_(memo) {}
    int Count() const override {
        Load();
        int n = static_cast<int>(starts_.size());
        // The empty line after a final break is no line of the list.
        if (n > 0 && LineLength(n - 1) == 0) --n;
        return n;
    }
    std::string Get(int index) const override {
        CheckIndex(index);
        return text_.substr(static_cast<size_t>(starts_[static_cast<size_t>(index)]),
                            static_cast<size_t>(LineLength(index)));
    }
    void Put(int index, const std::string& s) override {
        CheckIndex(index);
        Replace(starts_[static_cast<size_t>(index)], LineLength(index), s);
    }
    void Insert(int index, const std::string& s) override {
        Load();
        if (index < 0) return;
        int pos = LineIndex(index);
        if (pos >= 0) {
            Replace(pos, 0, s + "\r\n");
            return;
        }
        pos = LineIndex(index - 1);
        if (pos < 0) return;
        int len = LineLength(index - 1);
        if (len == 0) return;
        Replace(pos + len, 0, "\r\n" + s);
    }
    void Delete(int index) override {
        Load();
        int start = LineIndex(index);
        if (start < 0) return;
        int end = LineIndex(index + 1);
        if (end < 0) end = start + LineLength(index);
        Replace(start, end - start, std::string());
    }
    void Clear() override { memo_->SetText(std::string()); }
    void SetText(const std::string& text) override { memo_->SetText(text); }
    void Invalidate() {
        if (!updating_) loaded_ = false;
    }

protected:
    void SetUpdateState(bool updating) override {
        updating_ = updating;
        if (!updating && pending_) {
            pending_ = false;
            std::string t = text_;
            memo_->SetTextValue(t);
        }
    }

private:
    void Load() const {
        if (loaded_) return;
        text_ = memo_->GetText();
        Index();
        loaded_ = true;
    }
    // The start of every line of the editor (after CR LF, CR or LF); an empty text has one line.
    void Index() const {
        starts_.assign(1, 0);
        for (size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
            else if (text_[i] != '\r' && text_[i] != '\n') continue;
            starts_.push_back(static_cast<int>(i + 1));
        }
    }
    int LineIndex(int line) const {
        return line >= 0 && line < static_cast<int>(starts_.size()) ? starts_[static_cast<size_t>(line)] : -1;
    }
    int LineLength(int line) const {
        int start = starts_[static_cast<size_t>(line)];
        int end = start;
        while (end < static_cast<int>(text_.size()) && text_[static_cast<size_t>(end)] != '\r' &&
               text_[static_cast<size_t>(end)] != '\n')
            ++end;
        return end - start;
    }
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
    }
    // Replaces len bytes at pos of the text, in the editor too (in place, as a selection
    // replaced), and tells the memo's OnChange once.
    void Replace(int pos, int len, const std::string& with) {
        Load();
        text_.replace(static_cast<size_t>(pos), static_cast<size_t>(len), with);
        Index();
        if (updating_) {
            pending_ = true;
            return;
        }
        memo_->ReplaceRange(pos, len, with);
        loaded_ = true;
    }
    TMemo* memo_;
    mutable std::string text_;
    mutable std::vector<int> starts_;
    mutable bool loaded_ = false;
    bool updating_ = false;
    bool pending_ = false;
};

void TMemo::ReplaceRange(int pos, int len, const std::string& with) {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return;
    // CR LF is one character in the editor.
    auto qtOffset = [](const std::string& t, int p) {
        int pairs = 0;
        for (int i = 0; i + 1 < p && i + 1 < static_cast<int>(t.size()); ++i)
            if (t[static_cast<size_t>(i)] == '\r' && t[static_cast<size_t>(i) + 1] == '\n') ++pairs;
        return p - pairs;
    };
    std::string before = GetText();
    int from = qtOffset(before, pos), to = qtOffset(before, pos + len);
    bool modified = e->document()->isModified();
    settingText_ = true;
    QTextCursor c(e->document());
    c.setPosition(std::clamp(from, 0, e->document()->characterCount() - 1));
    c.setPosition(std::clamp(to, 0, e->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    const QString inserted = FromCrLf(with);
    PrepareWrapFor(e, inserted);
    c.insertText(inserted);
    settingText_ = false;
    e->document()->setModified(modified);
    Guarded(this, [this] { Change(); });
}

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<MemoStrings>(this)) {
    QPlainTextEdit* e = NewCp1252PlainTextEdit();
    e->setFocusPolicy(Qt::StrongFocus);
    e->setTabChangesFocus(true);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(e, &QPlainTextEdit::textChanged, [this] {
        lines_->Invalidate();
        if (!settingText_) Guarded(this, [this] { Change(); });
    });
    AttachWidget(e);
    Bridge()->Watch(e->viewport());
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

TStrings& TMemo::Lines() { return *lines_; }
void TMemo::SetLines(const TStrings& lines) { lines_->Assign(lines); }

std::string TMemo::GetText() const {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    return e ? ToCrLf(e->toPlainText()) : text_;
}

void TMemo::SetTextValue(const std::string& s) {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return;
    settingText_ = true;
    const QString text = FromCrLf(s);
    PrepareWrapFor(e, text);
    e->setPlainText(text);
    settingText_ = false;
    e->document()->setModified(false);
    lines_->Invalidate();
    // Setting the text of a memo is a change as any other.
    Guarded(this, [this] { Change(); });
}

void TMemo::SetWordWrap(bool v) {
    wordWrap_ = v;
    if (auto* e = static_cast<QPlainTextEdit*>(Widget()))
        e->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return;
    bool h = s == TScrollStyle::ssHorizontal || s == TScrollStyle::ssBoth;
    bool v = s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth;
    e->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWantTabs(bool v) {
    wantTabs_ = v;
    if (auto* e = static_cast<QPlainTextEdit*>(Widget())) e->setTabChangesFocus(!v);
}

void TMemo::SetAlignment(TAlignment a) { alignment_ = a; }

void TMemo::SetMaxLength(int n) { TCustomEdit::SetMaxLength(n); }

void TMemo::SetReadOnly(bool v) {
    TCustomEdit::SetReadOnly(v);
    if (auto* e = static_cast<QPlainTextEdit*>(Widget())) e->setReadOnly(v);
}

bool TMemo::Modified() const {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    return e && e->document()->isModified();
}

void TMemo::SetModified(bool v) {
    if (auto* e = static_cast<QPlainTextEdit*>(Widget())) e->document()->setModified(v);
}

int TMemo::SelStart() const {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return 0;
    return CrLfOffset(e->toPlainText(), e->textCursor().selectionStart());
}

void TMemo::SetSelStart(int v) {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return;
    QTextCursor c = e->textCursor();
    QString t = e->toPlainText();
    c.setPosition(std::clamp(QtOffset(t, v), 0, static_cast<int>(t.size())));
    e->setTextCursor(c);
}

int TMemo::SelLength() const {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return 0;
    QTextCursor c = e->textCursor();
    QString t = e->toPlainText();
    return CrLfOffset(t, c.selectionEnd()) - CrLfOffset(t, c.selectionStart());
}

void TMemo::SetSelLength(int v) {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return;
    QTextCursor c = e->textCursor();
    QString t = e->toPlainText();
    int start = c.selectionStart();
    int end = QtOffset(t, CrLfOffset(t, start) + std::max(0, v));
    c.setPosition(start);
    c.setPosition(std::min(end, static_cast<int>(t.size())), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

std::string TMemo::SelText() const {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return {};
    QString s = e->textCursor().selectedText();
    s.replace(QChar(0x2029), QChar('\n'));
    return ToCrLf(s);
}

void TMemo::SetSelText(const std::string& s) {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return;
    const QString inserted = FromCrLf(s);
    PrepareWrapFor(e, inserted);
    e->textCursor().insertText(inserted);
}

void TMemo::Undo() {
    if (auto* e = static_cast<QPlainTextEdit*>(Widget())) e->undo();
}

TPoint TMemo::CaretPos() const {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return {};
    QTextCursor c = e->textCursor();
    return {c.positionInBlock(), c.blockNumber()};
}

void TMemo::SetCaretPos(const TPoint& p) {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    if (!e) return;
    QTextBlock b = e->document()->findBlockByNumber(std::max(0, p.Y));
    if (!b.isValid()) return;
    QTextCursor c(b);
    c.setPosition(b.position() + std::clamp(p.X, 0, b.length() - 1));
    e->setTextCursor(c);
}

LRESULT TMemo::DialogCode() const {
    LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (wantReturns_) code |= DLGC_WANTALLKEYS;
    if (wantTabs_) code |= DLGC_WANTTAB;
    return code;
}

void TMemo::DefaultHandler(TMessage& Message) {
    auto* e = static_cast<QPlainTextEdit*>(Widget());
    switch (Message.Msg) {
    case EM_GETLINECOUNT: Message.Result = e ? e->document()->blockCount() : 0; return;
    case EM_LINEINDEX: {
        if (!e) return;
        int line = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        if (line < 0) line = e->textCursor().blockNumber();
        QTextBlock b = e->document()->findBlockByNumber(line);
        Message.Result = b.isValid() ? CrLfOffset(e->toPlainText(), b.position()) : -1;
        return;
    }
    case EM_LINEFROMCHAR: {
        if (!e) return;
        int pos = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        QString t = e->toPlainText();
        int qp = pos < 0 ? e->textCursor().selectionStart() : QtOffset(t, pos);
        Message.Result = e->document()->findBlock(qp).blockNumber();
        return;
    }
    case EM_GETFIRSTVISIBLELINE: Message.Result = e ? e->cursorForPosition(QPoint(0, 0)).blockNumber() : 0; return;
    default: TCustomEdit::DefaultHandler(Message); return;
    }
}

// ---------------------------------------------------------------------------------------
// List boxes

// The items of a list box: the lines and their objects kept here, each change made to the
// Qt list at once.
class TCustomListBox::ListStrings : public TStrings {
public:
    explicit ListStrings(TCustomListBox* box) : box_(box) {}
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override { return items_.at(Check(index)).first; }
    void* GetObject(int index) const override { return items_.at(Check(index)).second; }
    void PutObject(int index, void* o) override { items_.at(Check(index)).second = o; }
    void Put(int index, const std::string& s) override {
        size_t i = Check(index);
        if (box_->sorted_) {
            void* o = items_[i].second;
            Delete(index);
            InsertObject(0, s, o);
            return;
        }
        items_[i].first = s;
        if (QListWidgetItem* it = List()->item(index)) it->setText(ListLineToQt(s));
    }
    void Insert(int index, const std::string& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const std::string& s, void* o) override {
        if (box_->sorted_) {
            index = 0;
            while (index < Count() && CompareFold(items_[static_cast<size_t>(index)].first, s) <= 0) ++index;
        }
        if (index < 0 || index > Count()) Error("List index out of bounds (%d)", index);
        items_.insert(items_.begin() + index, {s, o});
        QSignalBlocker block(List());
        box_->updating_ = true;
        List()->insertItem(index, ListLineToQt(s));
        box_->updating_ = false;
        box_->ItemInserted(index);
        lastInsert_ = index;
    }
    int AddObject(const std::string& s, void* o) override {
        InsertObject(Count(), s, o);
        return lastInsert_;
    }
    int Add(const std::string& s) override { return AddObject(s, nullptr); }
    void Delete(int index) override {
        size_t i = Check(index);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        QSignalBlocker block(List());
        delete List()->takeItem(index);
    }
    void Clear() override {
        items_.clear();
        QSignalBlocker block(List());
        List()->clear();
    }
    void SortItems() {
        std::stable_sort(items_.begin(), items_.end(),
                         [](const auto& a, const auto& b) { return CompareFold(a.first, b.first) < 0; });
        QSignalBlocker block(List());
        List()->clear();
        for (size_t i = 0; i < items_.size(); ++i) {
            List()->addItem(ListLineToQt(items_[i].first));
            box_->ItemInserted(static_cast<int>(i));
        }
    }

private:
    size_t Check(int index) const {
        if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
        return static_cast<size_t>(index);
    }
    QListWidget* List() const { return static_cast<QListWidget*>(box_->Widget()); }
    TCustomListBox* box_;
    std::vector<std::pair<std::string, void*>> items_;
    int lastInsert_ = 0;
};

namespace {

// A list box's widget. When it gets the focus with no line current, the widget makes its
// first line current on its own; a list box keeps its choice as it was (nothing chosen, no
// click), so that change is marked as the widget's own. A press on the line that is current
// already changes nothing the widget reports, yet a list box hears every click on a line as a
// click: that press is passed on by itself.
class ListBoxWidget : public QListWidget {
public:
    bool TakingFocus() const { return takingFocus_; }
    std::function<void()> OnPressOnCurrentLine;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const int before = currentRow();
        QListWidget::mousePressEvent(event);
        if (event->button() != Qt::LeftButton || before < 0 || currentRow() != before) return;
        QListWidgetItem* line = itemAt(event->position().toPoint());
        if (line && line == item(before) && (line->flags() & Qt::ItemIsEnabled) && OnPressOnCurrentLine)
            OnPressOnCurrentLine();
    }
    void focusInEvent(QFocusEvent* event) override {
        takingFocus_ = true;
        QListWidget::focusInEvent(event);
        takingFocus_ = false;
    }

private:
    bool takingFocus_ = false;
};

}  // namespace

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<ListStrings>(this)) {
    color_ = clWindow;
    auto* l = new ListBoxWidget();
    l->setFocusPolicy(Qt::StrongFocus);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    // A change of selection by the teacher is a click; changes by code are silent.
    QObject::connect(l, &QListWidget::currentRowChanged, [this, l](int row) {
        if (updating_) return;
        if (l->TakingFocus()) {
            // The line the widget made current by itself on getting the focus is no choice.
            QSignalBlocker block(l);
            l->setCurrentRow(-1);
            return;
        }
        // A mouse press moves the current row before it selects it; the click handler must
        // already see the new item as chosen.
        if (!multiSelect_ && row >= 0 && l->item(row) && !l->item(row)->isSelected()) l->item(row)->setSelected(true);
        Guarded(this, [this] { Click(); });
    });
    l->OnPressOnCurrentLine = [this] { Guarded(this, [this] { Click(); }); };
    AttachWidget(l);
    Bridge()->Watch(l->viewport());
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() = default;

TStrings& TCustomListBox::Items() { return *items_; }
void TCustomListBox::SetItems(const TStrings& items) { items_->Assign(items); }
int TCustomListBox::Count() const { return items_->Count(); }

int TCustomListBox::ItemIndex() const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (!l) return -1;
    int r = l->currentRow();
    if (r < 0) return -1;
    if (!multiSelect_ && !l->item(r)->isSelected()) return -1;
    return r;
}

void TCustomListBox::SetItemIndex(int i) {
    auto* l = static_cast<QListWidget*>(Widget());
    if (!l) return;
    if (i >= Count()) i = -1;
    updating_ = true;
    if (i < 0) {
        l->setCurrentRow(-1);
        l->clearSelection();
    } else {
        l->setCurrentRow(i, multiSelect_ ? QItemSelectionModel::Current : QItemSelectionModel::ClearAndSelect);
        l->scrollToItem(l->item(i));
    }
    updating_ = false;
}

void TCustomListBox::SetMultiSelect(bool v) {
    multiSelect_ = v;
    if (auto* l = static_cast<QListWidget*>(Widget()))
        l->setSelectionMode(!v                ? QAbstractItemView::SingleSelection
                            : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::MultiSelection);
}

void TCustomListBox::SetExtendedSelect(bool v) {
    extendedSelect_ = v;
    SetMultiSelect(multiSelect_);
}

bool TCustomListBox::Selected(int i) const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return l && l->item(i)->isSelected();
}

void TCustomListBox::SetSelected(int i, bool v) {
    auto* l = static_cast<QListWidget*>(Widget());
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    updating_ = true;
    if (!multiSelect_ && v) SetItemIndex(i);
    else l->item(i)->setSelected(v);
    updating_ = false;
}

int TCustomListBox::SelCount() const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (!multiSelect_) return -1;
    return l ? static_cast<int>(l->selectedItems().size()) : 0;
}

void TCustomListBox::SetSorted(bool v) {
    if (v == sorted_) return;
    sorted_ = v;
    if (v) items_->SortItems();
}

int TCustomListBox::TopIndex() const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (!l) return 0;
    QListWidgetItem* it = l->itemAt(0, 0);
    return it ? l->row(it) : 0;
}

void TCustomListBox::SetTopIndex(int i) {
    auto* l = static_cast<QListWidget*>(Widget());
    if (l && i >= 0 && i < Count()) l->scrollToItem(l->item(i), QAbstractItemView::PositionAtTop);
}

int TCustomListBox::ItemHeight() const {
    if (itemHeight_ > 0) return itemHeight_;
    auto* l = static_cast<QListWidget*>(Widget());
    if (!l) return 13;
    if (Count() > 0 && l->visualItemRect(l->item(0)).height() > 0) return l->visualItemRect(l->item(0)).height();
    return QFontMetrics(l->font()).height();
}

void TCustomListBox::SetItemHeight(int h) {
    itemHeight_ = std::max(1, h);
    auto* l = static_cast<QListWidget*>(Widget());
    if (!l) return;
    if (style_ == TListBoxStyle::lbStandard)
        l->setStyleSheet(QString("QListWidget::item { height: %1px; }").arg(itemHeight_));
    else
        l->doItemsLayout();
}

void TCustomListBox::SetStyle(TListBoxStyle s) {
    style_ = s;
    auto* l = static_cast<QListWidget*>(Widget());
    if (!l) return;
    if (s == TListBoxStyle::lbStandard) {
        SetItemDelegate(l, new QStyledItemDelegate(l));
        l->setUniformItemSizes(true);
    } else {
        if (itemHeight_ <= 0) itemHeight_ = 16;
        SetItemDelegate(l, new OwnerDrawDelegate(this, l));
        l->setUniformItemSizes(s == TListBoxStyle::lbOwnerDrawFixed);
        l->setStyleSheet(QString());
    }
    l->doItemsLayout();
    l->viewport()->update();
}

TCanvas& TCustomListBox::Canvas() { return ownerDraw_.Canvas(*Font()); }

int TCustomListBox::ItemAtPos(const TPoint& p, bool existing) const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (!l) return -1;
    QPoint vp = l->viewport()->mapFrom(l, QPoint(p.X, p.Y));
    QListWidgetItem* it = l->itemAt(vp);
    if (it) return l->row(it);
    return existing ? -1 : Count();
}

TRect TCustomListBox::ItemRect(int index) const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (!l || index < 0 || index >= Count()) return {};
    QRect r = l->visualItemRect(l->item(index));
    QPoint tl = l->viewport()->mapTo(l, r.topLeft());
    return Bounds(tl.x(), tl.y(), r.width(), r.height());
}

void TCustomListBox::Clear() { items_->Clear(); }

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
    auto* l = static_cast<QListWidget*>(Widget());
    QObject::connect(l, &QListWidget::itemChanged, [this](QListWidgetItem*) {
        if (!updating_ && OnClickCheck) Guarded(this, [this] { OnClickCheck(this); });
    });
}

void TCheckListBox::ItemInserted(int i) {
    auto* l = static_cast<QListWidget*>(Widget());
    QListWidgetItem* it = l->item(i);
    if (!it) return;
    updating_ = true;
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    updating_ = false;
}

TCheckBoxState TCheckListBox::State(int i) const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    switch (l->item(i)->checkState()) {
    case Qt::Checked: return TCheckBoxState::cbChecked;
    case Qt::PartiallyChecked: return TCheckBoxState::cbGrayed;
    default: return TCheckBoxState::cbUnchecked;
    }
}

void TCheckListBox::SetState(int i, TCheckBoxState s) {
    auto* l = static_cast<QListWidget*>(Widget());
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    updating_ = true;
    l->item(i)->setCheckState(s == TCheckBoxState::cbChecked  ? Qt::Checked
                              : s == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
    updating_ = false;
}

bool TCheckListBox::ItemEnabled(int i) const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return (l->item(i)->flags() & Qt::ItemIsEnabled) != 0;
}

void TCheckListBox::SetItemEnabled(int i, bool v) {
    auto* l = static_cast<QListWidget*>(Widget());
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    QListWidgetItem* it = l->item(i);
    updating_ = true;
    it->setFlags(v ? (it->flags() | Qt::ItemIsEnabled) : (it->flags() & ~Qt::ItemIsEnabled));
    updating_ = false;
}

// ---------------------------------------------------------------------------------------
// Combo box

namespace {
// A combo box that reports the opening and closing of its list.
class FwComboWidget : public QComboBox {
public:
    std::function<void(bool)> OnDropped;
    // Paints the chosen item of an owner-drawn box (nullptr: Qt paints).
    std::function<bool(QPainter&, const QRect&)> OnPaintItem;
    // Whether the box draws its items itself; otherwise Qt paints the chosen item's text.
    std::function<bool()> PaintsItems;

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!OnPaintItem || isEditable() || (PaintsItems && !PaintsItems())) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        const QString text = opt.currentText;
        const QIcon icon = opt.currentIcon;
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // A list that is not drawn by its owner shows its chosen item as any combo box does.
        if (!OnPaintItem(p, edit)) {
            opt.currentText = text;
            opt.currentIcon = icon;
            p.drawControl(QStyle::CE_ComboBoxLabel, opt);
        }
    }

public:
    void showPopup() override {
        if (OnDropped) OnDropped(true);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (OnDropped) OnDropped(false);
    }
};
}  // namespace

class TComboBox::ComboStrings : public TStrings {
public:
    explicit ComboStrings(TComboBox* box) : box_(box) {}
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override { return items_.at(Check(index)).first; }
    void* GetObject(int index) const override { return items_.at(Check(index)).second; }
    void PutObject(int index, void* o) override { items_.at(Check(index)).second = o; }
    void Put(int index, const std::string& s) override {
        size_t i = Check(index);
        items_[i].first = s;
        QSignalBlocker block(Combo());
        Combo()->setItemText(index, ComboLineToQt(Combo(), s));
    }
    void Insert(int index, const std::string& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const std::string& s, void* o) override {
        if (box_->sorted_) {
            index = 0;
            while (index < Count() && CompareFold(items_[static_cast<size_t>(index)].first, s) <= 0) ++index;
        }
        if (index < 0 || index > Count()) Error("List index out of bounds (%d)", index);
        items_.insert(items_.begin() + index, {s, o});
        KeepText([&] { Combo()->insertItem(index, ComboLineToQt(Combo(), s)); });
        lastInsert_ = index;
    }
    int AddObject(const std::string& s, void* o) override {
        InsertObject(Count(), s, o);
        return lastInsert_;
    }
    int Add(const std::string& s) override { return AddObject(s, nullptr); }
    void Delete(int index) override {
        size_t i = Check(index);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        KeepText([&] { Combo()->removeItem(index); });
    }
    void Clear() override {
        items_.clear();
        KeepText([&] { Combo()->clear(); });
    }
    void SortItems() {
        std::stable_sort(items_.begin(), items_.end(),
                         [](const auto& a, const auto& b) { return CompareFold(a.first, b.first) < 0; });
        KeepText([&] {
            Combo()->clear();
            for (const auto& it : items_) Combo()->addItem(ComboLineToQt(Combo(), it.first));
        });
    }

private:
    // Changing the list leaves the edit's text and the chosen item as they were, as with the
    // classic control (Qt would pick the first item of a list that was empty).
    template <class F>
    void KeepText(F&& f) {
        QComboBox* c = Combo();
        QSignalBlocker block(c);
        box_->updating_ = true;
        QString text = c->isEditable() ? c->currentText() : QString();
        int index = c->currentIndex();
        bool wasEmpty = c->count() == 0;
        f();
        if (wasEmpty && c->count() > 0) c->setCurrentIndex(-1);
        else if (index >= c->count()) c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(text);
        box_->updating_ = false;
    }
    size_t Check(int index) const {
        if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
        return static_cast<size_t>(index);
    }
    QComboBox* Combo() const { return static_cast<QComboBox*>(box_->Widget()); }
    TComboBox* box_;
    std::vector<std::pair<std::string, void*>> items_;
    int lastInsert_ = 0;
};

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), items_(std::make_unique<ComboStrings>(this)) {
    color_ = clWindow;
    auto* c = new FwComboWidget();
    c->setFocusPolicy(Qt::StrongFocus);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(8);
    c->OnDropped = [this](bool open) { Guarded(this, [&] { DroppedDownChanged(open); }); };
    c->PaintsItems = [this] { return OwnerDrawn(); };
    c->OnPaintItem = [this](QPainter& p, const QRect& r) {
        if (!OwnerDrawn()) return false;
        int index = ItemIndex();
        TOwnerDrawState state{TOwnerDrawStateElement::odComboBoxEdit};
        if (Focused()) state.Include(TOwnerDrawStateElement::odSelected).Include(TOwnerDrawStateElement::odFocused);
        TRect rect = Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        if (index < 0) {
            p.fillRect(r, ToQColor(Color()));
            return true;
        }
        ownerDraw_.DrawItem(this, *Font(), Color(), index, items_->Strings(index), rect, state, OnDrawItem, p);
        return true;
    };
    // A choice in the list by the teacher: OnClick, then OnSelect (or OnChange).
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), [this](int index) {
        if (!updating_) Guarded(this, [&] { UserSelected(index); });
    });
    AttachWidget(c);
    SetTabStop(true);
    ApplyStyle();
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() = default;

TCanvas& TComboBox::Canvas() { return ownerDraw_.Canvas(*Font()); }

void TComboBox::SetItemHeight(int h) {
    itemHeight_ = std::max(1, h);
    if (auto* c = static_cast<QComboBox*>(Widget())) {
        if (c->view()) c->view()->doItemsLayout();
        c->update();
    }
}

void TComboBox::ApplyStyle() {
    auto* c = static_cast<QComboBox*>(Widget());
    if (!c) return;
    if (OwnerDrawn())
        SetItemDelegate(c, new OwnerDrawDelegate(this, c));
    else
        SetItemDelegate(c, new QStyledItemDelegate(c));
    c->update();
    bool editable = style_ == TComboBoxStyle::csDropDown || style_ == TComboBoxStyle::csSimple;
    QSignalBlocker block(c);
    c->setEditable(editable);
    // The lines show the items as this style shows them.
    if (items_)
        for (int i = 0; i < items_->Count(); ++i) c->setItemText(i, ComboLineToQt(c, items_->Get(i)));
    if (editable) {
        QLineEdit* e = c->lineEdit();
        e->setMaxLength(maxLength_ > 0 ? maxLength_ : kEditTextLimit);
        KeepToCp1252(e);
        Bridge()->Watch(e);
        // Typing in the edit part is a change.
        QObject::connect(e, &QLineEdit::textEdited, [this](const QString&) {
            if (!updating_) Guarded(this, [this] { Change(); });
        });
        c->setCompleter(nullptr);
    }
}

void TComboBox::SetStyle(TComboBoxStyle s) {
    if (s == style_) return;
    style_ = s;
    ApplyStyle();
}

TStrings& TComboBox::Items() { return *items_; }
void TComboBox::SetItems(const TStrings& items) { items_->Assign(items); }

int TComboBox::ItemIndex() const {
    auto* c = static_cast<QComboBox*>(Widget());
    if (!c) return -1;
    int i = c->currentIndex();
    // An edited text that no longer matches the chosen item leaves no item chosen.
    if (i >= 0 && c->isEditable() && c->currentText() != c->itemText(i)) return -1;
    return i;
}

void TComboBox::SetItemIndex(int i) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (!c) return;
    if (i >= Count()) i = -1;
    QSignalBlocker block(c);
    updating_ = true;
    c->setCurrentIndex(i);
    if (c->isEditable()) c->setEditText(i >= 0 ? c->itemText(i) : QString());
    updating_ = false;
}

int TComboBox::Count() const { return items_->Count(); }

void TComboBox::SetSorted(bool v) {
    if (v == sorted_) return;
    sorted_ = v;
    if (v) items_->SortItems();
}

void TComboBox::SetDropDownCount(int n) {
    dropDownCount_ = n;
    if (auto* c = static_cast<QComboBox*>(Widget())) c->setMaxVisibleItems(std::max(1, n));
}

void TComboBox::SetMaxLength(int n) {
    maxLength_ = std::max(0, n);
    auto* c = static_cast<QComboBox*>(Widget());
    if (c && c->lineEdit()) c->lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : kEditTextLimit);
}

bool TComboBox::DroppedDown() const {
    auto* c = static_cast<QComboBox*>(Widget());
    return c && c->view() && c->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool v) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (!c) return;
    if (v)
        c->showPopup();
    else
        c->hidePopup();
}

std::string TComboBox::GetText() const {
    auto* c = static_cast<QComboBox*>(Widget());
    if (!c) return text_;
    // A list-only box's text is its chosen item, as kept.
    if (!c->isEditable()) return c->currentIndex() >= 0 ? items_->Get(c->currentIndex()) : std::string();
    return FromQString(c->currentText());
}

void TComboBox::SetTextValue(const std::string& s) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (!c) return;
    QSignalBlocker block(c);
    updating_ = true;
    if (c->isEditable()) {
        int i = c->findText(ToQString(s), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        c->setCurrentIndex(i);
        c->setEditText(ToQString(s));
    } else {
        // A list-only combo shows the item with that text, or nothing.
        c->setCurrentIndex(c->findText(ListLineToQt(s), Qt::MatchFixedString));
    }
    updating_ = false;
}

int TComboBox::SelStart() const {
    auto* c = static_cast<QComboBox*>(Widget());
    if (!c || !c->lineEdit()) return 0;
    QLineEdit* e = c->lineEdit();
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TComboBox::SetSelStart(int v) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (c && c->lineEdit()) {
        c->lineEdit()->deselect();
        c->lineEdit()->setCursorPosition(v);
    }
}

int TComboBox::SelLength() const {
    auto* c = static_cast<QComboBox*>(Widget());
    return c && c->lineEdit() ? static_cast<int>(c->lineEdit()->selectionLength()) : 0;
}

void TComboBox::SetSelLength(int v) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (c && c->lineEdit()) c->lineEdit()->setSelection(SelStart(), v);
}

std::string TComboBox::SelText() const {
    auto* c = static_cast<QComboBox*>(Widget());
    return c && c->lineEdit() ? FromQString(c->lineEdit()->selectedText()) : std::string();
}

void TComboBox::SetSelText(const std::string& s) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (c && c->lineEdit()) c->lineEdit()->insert(ToQString(s));
}

void TComboBox::SelectAll() {
    auto* c = static_cast<QComboBox*>(Widget());
    if (c && c->lineEdit()) c->lineEdit()->selectAll();
}

void TComboBox::Clear() {
    items_->Clear();
    SetText(std::string());
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TComboBox::DroppedDownChanged(bool open) {
    if (open) {
        if (OnDropDown) OnDropDown(this);
    } else if (OnCloseUp)
        OnCloseUp(this);
}

void TComboBox::UserSelected(int index) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (c && c->isEditable() && index >= 0) {
        QSignalBlocker block(c);
        c->setEditText(c->itemText(index));
    }
    Click();
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

// ---------------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    auto* g = new QGroupBox();
    g->setFocusPolicy(Qt::NoFocus);
    // A group box erases its area, so a group shown over another (the question editor's
    // random-number options over its choices) hides what lies beneath it.
    g->setAutoFillBackground(true);
    AttachWidget(g);
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::SetTextValue(const std::string& s) {
    text_ = s;
    if (auto* g = static_cast<QGroupBox*>(Widget())) g->setTitle(ToQString(s));
}

bool TGroupBox::DialogChar(char) {
    // The accelerator of a group box moves to its first control.
    for (TWinControl* c : TabList())
        if (c->TabStop() && c->CanFocus()) {
            c->SetFocus();
            return true;
        }
    return false;
}

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    auto* s = new QScrollBar(Qt::Horizontal);
    s->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(s, &QScrollBar::actionTriggered, [this, s](int action) {
        if (pushing_) return;
        TScrollCode code = TScrollCode::scPosition;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = TScrollCode::scLineDown; break;
        case QAbstractSlider::SliderSingleStepSub: code = TScrollCode::scLineUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = TScrollCode::scPageDown; break;
        case QAbstractSlider::SliderPageStepSub: code = TScrollCode::scPageUp; break;
        case QAbstractSlider::SliderToMinimum: code = TScrollCode::scTop; break;
        case QAbstractSlider::SliderToMaximum: code = TScrollCode::scBottom; break;
        case QAbstractSlider::SliderMove: code = TScrollCode::scTrack; break;
        default: return;
        }
        int pos = s->sliderPosition();
        Guarded(this, [&] { UserScroll(code, pos); });
    });
    QObject::connect(s, &QScrollBar::sliderReleased, [this, s] {
        if (!pushing_) Guarded(this, [&] { UserScroll(TScrollCode::scPosition, s->sliderPosition()); });
    });
    AttachWidget(s);
    SetTabStop(true);
    PushRange();
    SetBounds(0, 0, 121, 17);
}

void TScrollBar::PushRange() {
    auto* s = static_cast<QScrollBar*>(Widget());
    if (!s) return;
    pushing_ = true;
    QSignalBlocker block(s);
    s->setOrientation(kind_ == TScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    s->setMinimum(min_);
    // The classic bar's Max is the last unit of the range; with a page, the thumb's last
    // position is Max - PageSize + 1.
    s->setMaximum(std::max(min_, pageSize_ > 0 ? max_ - pageSize_ + 1 : max_));
    s->setSingleStep(smallChange_);
    s->setPageStep(std::max(1, pageSize_ > 0 ? pageSize_ : largeChange_));
    s->setValue(position_);
    pushing_ = false;
}

void TScrollBar::SetKind(TScrollBarKind k) {
    if (k == kind_) return;
    kind_ = k;
    SetBounds(Left(), Top(), Height(), Width());
    PushRange();
}

void TScrollBar::SetParams(int position, int min, int max) {
    if (max < min) throw EInvalidOperation("Scroll bar property out of range");
    position = std::clamp(position, min, max);
    bool changed = position != position_;
    min_ = min;
    max_ = max;
    position_ = position;
    PushRange();
    if (changed && OnChange) OnChange(this);
}

void TScrollBar::SetSmallChange(int v) { smallChange_ = v; PushRange(); }
void TScrollBar::SetLargeChange(int v) { largeChange_ = v; PushRange(); }
void TScrollBar::SetPageSize(int v) { pageSize_ = std::max(0, v); PushRange(); }

void TScrollBar::UserScroll(TScrollCode code, int pos) {
    switch (code) {
    case TScrollCode::scLineUp: pos = position_ - smallChange_; break;
    case TScrollCode::scLineDown: pos = position_ + smallChange_; break;
    case TScrollCode::scPageUp: pos = position_ - largeChange_; break;
    case TScrollCode::scPageDown: pos = position_ + largeChange_; break;
    case TScrollCode::scTop: pos = min_; break;
    case TScrollCode::scBottom: pos = max_; break;
    default: break;
    }
    pos = std::clamp(pos, min_, max_);
    if (OnScroll) OnScroll(this, code, pos);
    SetPosition(pos);
}

}  // namespace fw
