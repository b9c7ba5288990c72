// Key translation between Qt and virtual-key codes, and the menu shortcut texts.
#include <QGuiApplication>

#include "framework/widgets/keys.h"
#include "framework/widgets/qt_bridge.h"
#include "framework/core/pascal.h"

namespace fw {

namespace {
struct KeyPair {
    int qt;
    uint16_t vk;
};
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},          {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},            {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},    {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Help, VK_HELP},       {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},        {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},  {Qt::Key_Colon, VK_OEM_1},     {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},   {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},  {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},  {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};
// Shifted digits on a US keyboard give their digit key.
const char kShiftedDigits[] = ")!@#$%^&*(";
}  // namespace

uint16_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers mods) {
    if (mods.testFlag(Qt::KeypadModifier)) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
        switch (qtKey) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break;
        }
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>(qtKey);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint16_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    for (int i = 0; i < 10; ++i)
        if (qtKey == kShiftedDigits[i]) return static_cast<uint16_t>('0' + i);
    for (const auto& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

int QtKeyFromVirtualKey(uint16_t vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (vk - VK_NUMPAD0);
    for (const auto& k : kKeys)
        if (k.vk == vk) return k.qt;
    return Qt::Key_unknown;
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s;
    if (mods.testFlag(Qt::ShiftModifier)) s.Include(ssShift);
    if (mods.testFlag(Qt::AltModifier)) s.Include(ssAlt);
    if (mods.testFlag(Qt::ControlModifier)) s.Include(ssCtrl);
    if (buttons.testFlag(Qt::LeftButton)) s.Include(ssLeft);
    if (buttons.testFlag(Qt::RightButton)) s.Include(ssRight);
    if (buttons.testFlag(Qt::MiddleButton)) s.Include(ssMiddle);
    return s;
}

Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift) {
    Qt::KeyboardModifiers m;
    if (shift.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (shift.Contains(ssAlt)) m |= Qt::AltModifier;
    if (shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
    return m;
}

TShortCut ShortCut(uint16_t key, TShiftState shift) {
    if (key & 0xFF00) return 0;
    TShortCut r = key;
    if (shift.Contains(ssShift)) r |= scShift;
    if (shift.Contains(ssCtrl)) r |= scCtrl;
    if (shift.Contains(ssAlt)) r |= scAlt;
    return r;
}

void ShortCutToKey(TShortCut sc, uint16_t& key, TShiftState& shift) {
    key = sc & 0xFF;
    shift = TShiftState();
    if (sc & scShift) shift.Include(ssShift);
    if (sc & scCtrl) shift.Include(ssCtrl);
    if (sc & scAlt) shift.Include(ssAlt);
}

namespace {
struct KeyName {
    uint16_t vk;
    const char* name;
};
const KeyName kNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},   {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},
    {VK_HOME, "Home"},  {VK_LEFT, "Left"}, {VK_UP, "Up"},         {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},  {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

std::string KeyText(uint16_t vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
    if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - VK_F1 + 1);
    for (const auto& n : kNames)
        if (n.vk == vk) return n.name;
    return {};
}

}  // namespace

std::string ShortCutToText(TShortCut sc) {
    std::string name = KeyText(static_cast<uint16_t>(sc & 0xFF));
    if (name.empty()) return {};
    std::string r;
    if (sc & scShift) r += "Shift+";
    if (sc & scCtrl) r += "Ctrl+";
    if (sc & scAlt) r += "Alt+";
    return r + name;
}

TShortCut TextToShortCut(const std::string& text) {
    TShortCut mods = 0;
    size_t pos = 0;
    for (;;) {
        if (StartsText("Shift+", std::string_view(text).substr(pos))) { mods |= scShift; pos += 6; }
        else if (StartsText("Ctrl+", std::string_view(text).substr(pos))) { mods |= scCtrl; pos += 5; }
        else if (StartsText("Alt+", std::string_view(text).substr(pos))) { mods |= scAlt; pos += 4; }
        else break;
    }
    std::string rest = text.substr(pos);
    for (uint16_t vk = 1; vk < 256; ++vk) {
        std::string name = KeyText(vk);
        if (!name.empty() && SameText(rest, name))
            return static_cast<TShortCut>(mods | vk);
    }
    return 0;
}

int16_t GetKeyState(int virtKey) {
    Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    Qt::MouseButtons b = QGuiApplication::mouseButtons();
    bool down = false;
    switch (virtKey) {
    case VK_SHIFT: down = m.testFlag(Qt::ShiftModifier); break;
    case VK_CONTROL: down = m.testFlag(Qt::ControlModifier); break;
    case VK_MENU: down = m.testFlag(Qt::AltModifier); break;
    case VK_LBUTTON: down = b.testFlag(Qt::LeftButton); break;
    case VK_RBUTTON: down = b.testFlag(Qt::RightButton); break;
    case VK_MBUTTON: down = b.testFlag(Qt::MiddleButton); break;
    default: break;
    }
    return down ? static_cast<int16_t>(-128) : static_cast<int16_t>(0);
}

}  // namespace fw
