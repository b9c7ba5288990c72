#pragma once
// The RTF reader's own numbers for destinations and properties, shared by its source files.
#include <algorithm>
#include <cstdint>
#include <string>

namespace richtext::rtfread {

// Destinations (the reader's own numbers).
enum Dest {
    dText = 0, dSkip = 1, dFontTbl = 2, dColorTbl = 3, dHex = 4, dTitle = 6, dComment = 7, dSubject = 8,
    dHook = 10, dFieldResult = 11, dFieldInst = 12, dHeaderText = 15, dFooterText = 16, dStyleSheet = 17,
    dNumAfter = 18, dNumBefore = 19, dTableDef = 20, dBandText = 21, dInitCode = 22, dDatabases = 23,
    dCellName = 28, dCellCommand = 29, dNumDef = 30, dFootnote = 9, dBookmark = 13, dBookmarkEnd = 14,
    dPict = 40, dPicFile = 41, dShpPict = 42, dObject = 43, dObjData = 44, dObjClass = 45, dObjName = 46,
    dObjTime = 47, dResult = 48, dListTable = 49, dList = 50, dListLevel = 51, dLevelText = 52,
    dListOverrideTable = 53, dListOverride = 54, dListText = 55, dBackBmp = 56,
};

// Property codes.
enum Prop {
    pBold = 1, pItalic = 2, pUnderline = 3, pLi = 4, pRi = 5, pFi = 6, pPaperW = 10, pPaperH = 11,
    pMargL = 12, pMargR = 13, pMargT = 14, pMargB = 15, pFacing = 19, pLandscape = 20, pAlign = 21,
    pPard = 22, pPlain = 23, pPar = 25, pFont = 26, pFontSize = 27, pCf = 28, pCb = 29, pHyper = 30,
    pShad = 31, pTx = 32, pPage = 33, pIntbl = 34, pCell = 35, pRow = 36, pTrowd = 37, pRed = 38,
    pGreen = 39, pBlue = 40, pSb = 41, pSl = 42, pSa = 43, pStrike = 44, pCellx = 45, pTrleft = 46,
    pInspnt = 50, pInaut = 51, pHidden = 52, pNoSuperSub = 53, pSuper = 54, pSub = 55, pWprtf = 69,
    pTabKind = 71, pKeep = 77, pKeepN = 78, pSpecialChar = 82, pWpnr = 88, pStyle = 90, pOutline = 91,
    pSlMult = 92, pStyleField = 93, pFcharset = 101, pDeftab = 105, pParFlag = 106, pFormatted = 111,
    pWplin = 112, pParId = 113, pParHide = 114, pWpsnr = 89, pObjAnchor = 115, pRelX = 116, pRelY = 117,
    pPicWrap = 118, pFootnoteNo = 123, pBorderSide = 124, pBorderStyle = 125, pBorderWidth = 126,
    pBorderColor = 127, pBorderSpace = 128, pShading = 129, pShadeColor = 130, pPnLevel = 119, pPnKind = 120, pPnFont = 121, pPnIndent = 122, pTblLeft = 131, pTblRight = 132,
    pCellFrm = 133, pTrgaph = 134, pUnicode = 135, pUc = 136, pChftn = 137, pWmetafile = 140, pPicKind = 141,
    pPicW = 142, pPicH = 143, pPicWGoal = 144, pPicHGoal = 145, pPicScaleX = 146, pPicScaleY = 147, pWbmBits = 148,
    pWbmPlanes = 149, pWbmWidthBytes = 150, pObjW = 151, pObjH = 152, pObjUpdate = 153, pLs = 154, pIlvl = 155,
    pListId = 156, pLevelNfc = 157, pClmrg = 158, pClvmgf = 159, pClvmrg = 160, pBorderNone = 161, pBorderBetween = 162, pPatColor = 163,
    pIgnore = 200,
};

// What a control word is, its number (a character code, destination or property) and its
// default number; with UseDefault the default replaces any number written after the word.
enum KeywordKind { kChar = 1, kDest = 2, kProp = 3, kSpecial = 4 };
struct Keyword {
    int Kind;
    int Code;
    int32_t Default;
    bool UseDefault;
};
// The keyword of a control word's name, nil for a word the reader does not know.
const Keyword* FindKeyword(const std::string& name);

inline int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// Every measure a file gives (page size and margins, indents and spacing, tab stops, row and
// cell positions, border widths and spaces, numbering indents, picture and object sizes and
// places) is held within this many units either way: over 700 inches in twips, more than any
// page or picture, while the sums and differences that layout forms of a few of them (the text
// width of a page, a cell's place in its row, a page's height for text) stay far inside an int,
// as do they converted to the pixels of any device.
constexpr int32_t kMaxMeasure = 1 << 20;
inline bool IsMeasure(int code) {
    switch (code) {
    case pLi: case pRi: case pFi: case pSb: case pSa: case pSl: case pTx: case pDeftab:
    case pPaperW: case pPaperH: case pMargL: case pMargR: case pMargT: case pMargB:
    case pCellx: case pTrleft: case pTrgaph: case pTblLeft: case pTblRight:
    case pBorderWidth: case pBorderSpace: case pPnIndent: case pWplin:
    case pPicW: case pPicH: case pPicWGoal: case pPicHGoal: case pObjW: case pObjH: case pRelX: case pRelY:
        return true;
    default:
        return false;
    }
}
inline int32_t BoundMeasure(int32_t v) { return std::clamp<int32_t>(v, -kMaxMeasure, kMaxMeasure); }

}  // namespace richtext::rtfread
