// Palettes, colour lookups, error-diffusion ditherers and the octree quantizer.
#include "image/color_reduction.h"

#include <algorithm>
#include <cstdlib>

namespace image {

namespace {

TPalette FromEntries(std::vector<TPaletteEntry> entries) {
    TPalette p;
    p.Entries() = std::move(entries);
    return p;
}

constexpr TPaletteEntry kSystemColors[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

uint8_t Clamp255(int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

TPalette CreateSystemPalette20() {
    return FromEntries(std::vector<TPaletteEntry>(std::begin(kSystemColors), std::end(kSystemColors)));
}

TPalette CreateWebPalette() {
    std::vector<TPaletteEntry> e;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) e.push_back({uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b), 0});
    return FromEntries(std::move(e));
}

TPalette CreateGrayPalette256() {
    std::vector<TPaletteEntry> e;
    for (int i = 0; i < 256; ++i) e.push_back({uint8_t(i), uint8_t(i), uint8_t(i), PC_NOCOLLAPSE});
    return FromEntries(std::move(e));
}

TPalette CreateGrayPalette4() {
    std::vector<TPaletteEntry> e;
    for (int v : {0, 128, 192, 255}) e.push_back({uint8_t(v), uint8_t(v), uint8_t(v), PC_NOCOLLAPSE});
    return FromEntries(std::move(e));
}

TPalette CreateMonochromePalette() {
    return FromEntries({{0, 0, 0, PC_NOCOLLAPSE}, {255, 255, 255, PC_NOCOLLAPSE}});
}

TPalette CreateScreenHalftonePalette() {
    std::vector<TPaletteEntry> e(kSystemColors, kSystemColors + 10);
    TPalette web = CreateWebPalette();
    e.insert(e.end(), web.Entries().begin(), web.Entries().end());
    // Twenty greys between the cube's steps fill the middle.
    for (int i = 1; i <= 20; ++i) {
        const uint8_t v = uint8_t(i * 255 / 21);
        e.push_back({v, v, v, 0});
    }
    e.insert(e.end(), kSystemColors + 10, kSystemColors + 20);
    return FromEntries(std::move(e));
}

// ---- lookups -------------------------------------------------------------------------------

namespace {
int InverseKey(uint8_t r, uint8_t g, uint8_t b) { return ((b >> 3) << 10) | ((g >> 3) << 5) | (r >> 3); }
}  // namespace

TFastColorLookup::TFastColorLookup(const TPalette& palette)
    : TColorLookup(std::min(palette.Count(), 256)), inverse_(32768, int16_t(-1)) {
    for (int i = 0; i < Colors; ++i) entries_[i] = palette.Entries()[i];
    for (int i = 0; i < Colors; ++i) {
        int16_t& slot = inverse_[InverseKey(entries_[i].peRed, entries_[i].peGreen, entries_[i].peBlue)];
        if (slot < 0) slot = int16_t(i);
    }
}

uint8_t TFastColorLookup::Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                                 uint8_t& b) {
    int16_t& slot = inverse_[InverseKey(red, green, blue)];
    if (slot < 0) {
        int best = 196608, bestIndex = 0;
        for (int i = 0; i < Colors; ++i) {
            const int d = std::abs(int(entries_[i].peRed) - red) +
                          std::abs(int(entries_[i].peGreen) - green) +
                          std::abs(int(entries_[i].peBlue) - blue);
            if (d < best) {
                best = d;
                bestIndex = i;
            }
        }
        slot = int16_t(bestIndex);
    }
    const TPaletteEntry& e = entries_[slot];
    r = e.peRed;
    g = e.peGreen;
    b = e.peBlue;
    return uint8_t(slot);
}

uint8_t TNetscapeColorLookup::Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r,
                                     uint8_t& g, uint8_t& b) {
    const int lr = (red + 3) / 51, lg = (green + 3) / 51, lb = (blue + 3) / 51;
    r = uint8_t(lr * 51);
    g = uint8_t(lg * 51);
    b = uint8_t(lb * 51);
    return uint8_t(lr * 36 + lg * 6 + lb);
}

uint8_t TGrayScaleLookup::Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                                 uint8_t& b) {
    const uint8_t grey = uint8_t((29 * blue + 150 * green + 77 * red) >> 8);
    r = g = b = grey;
    return grey;
}

uint8_t TMonochromeLookup::Lookup(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                                  uint8_t& b) {
    const int s = 29 * blue + 150 * green + 77 * red;
    if (s < 32513) {
        r = g = b = 0;
        return 0;
    }
    r = g = b = 255;
    return 1;
}

// ---- ditherers -----------------------------------------------------------------------------

uint8_t TDitherEngine::Dither(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r, uint8_t& g,
                              uint8_t& b) {
    const uint8_t index = lookup_->Lookup(red, green, blue, r, g, b);
    NextColumn();
    return index;
}

void TDitherEngine::NextLine() {
    Direction = -Direction;
    Column = Direction > 0 ? 0 : Width - 1;
}

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int width, TColorLookup* lookup)
    : TDitherEngine(width, lookup) {
    for (auto& row : rows_) row.assign(size_t(width) + 2, 0);
}

uint8_t TFloydSteinbergDitherer::Dither(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r,
                                        uint8_t& g, uint8_t& b) {
    const uint8_t in[3] = {red, green, blue};
    uint8_t v[3];
    for (int c = 0; c < 3; ++c) v[c] = Clamp255(in[c] + (rows_[c][p_] + current_[c] + 8) / 16);
    const uint8_t index = TDitherEngine::Dither(v[0], v[1], v[2], r, g, b);
    const uint8_t chosen[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
        const int32_t e = int32_t(v[c]) - chosen[c];
        if (e != 0) {
            rows_[c][p_] = belowPrev_[c] + 3 * e;
            belowPrev_[c] = below_[c] + 5 * e;
            below_[c] = e;
            current_[c] = 7 * e;
        } else {
            current_[c] = 0;
        }
    }
    p_ += Direction;
    return index;
}

void TFloydSteinbergDitherer::Skip() {
    for (int c = 0; c < 3; ++c) {
        rows_[c][p_] = belowPrev_[c];
        belowPrev_[c] = below_[c];
        below_[c] = current_[c] = 0;
    }
    p_ += Direction;
    NextColumn();
}

void TFloydSteinbergDitherer::NextLine() {
    for (int c = 0; c < 3; ++c) {
        if (p_ >= 0 && p_ < int(rows_[c].size())) rows_[c][p_] = belowPrev_[c];
        current_[c] = below_[c] = belowPrev_[c] = 0;
    }
    TDitherEngine::NextLine();
    p_ = Direction > 0 ? 0 : Width + 1;
}

TRowBufferDitherer::TRowBufferDitherer(int width, TColorLookup* lookup, int rows, int guard,
                                       int divisor, std::vector<Weight> kernel)
    : TDitherEngine(width, lookup), rows_(rows), guard_(guard), divisor_(divisor),
      kernel_(std::move(kernel)) {
    for (auto& channel : errors_)
        channel.assign(size_t(rows), std::vector<int32_t>(size_t(width) + 2 * guard, 0));
    p_ = StartEntry();
}

uint8_t TRowBufferDitherer::Dither(uint8_t red, uint8_t green, uint8_t blue, uint8_t& r,
                                   uint8_t& g, uint8_t& b) {
    const uint8_t in[3] = {red, green, blue};
    uint8_t v[3];
    for (int c = 0; c < 3; ++c)
        v[c] = Clamp255(in[c] + (errors_[c][0][p_] + divisor_ / 2) / divisor_);
    const uint8_t index = TDitherEngine::Dither(v[0], v[1], v[2], r, g, b);
    const uint8_t chosen[3] = {r, g, b};
    const int size = Width + 2 * guard_;
    for (int c = 0; c < 3; ++c) {
        const int32_t e = int32_t(v[c]) - chosen[c];
        if (e == 0) continue;
        for (const Weight& w : kernel_) {
            const int at = p_ + w.Offset * Direction;
            if (at >= 0 && at < size) errors_[c][w.Row][at] += w.Value * e;
        }
    }
    p_ += Direction;
    return index;
}

void TRowBufferDitherer::NextLine() {
    for (auto& channel : errors_) {
        std::fill(channel[0].begin(), channel[0].end(), 0);
        std::rotate(channel.begin(), channel.begin() + 1, channel.end());
    }
    TDitherEngine::NextLine();
    p_ = StartEntry();
}

TStuckiDitherer::TStuckiDitherer(int width, TColorLookup* lookup)
    : TRowBufferDitherer(width, lookup, 3, 2, 42,
                         {{0, 1, 8}, {0, 2, 4},
                          {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2},
                          {2, -2, 1}, {2, -1, 2}, {2, 0, 4}, {2, 1, 2}, {2, 2, 1}}) {}

TSierraDitherer::TSierraDitherer(int width, TColorLookup* lookup)
    : TRowBufferDitherer(width, lookup, 3, 2, 32,
                         {{0, 1, 5}, {0, 2, 3},
                          {1, -2, 2}, {1, -1, 4}, {1, 0, 5}, {1, 1, 4}, {1, 2, 2},
                          {2, -1, 2}, {2, 0, 3}, {2, 1, 2}}) {}

TJaJuNiDitherer::TJaJuNiDitherer(int width, TColorLookup* lookup)
    : TRowBufferDitherer(width, lookup, 3, 2, 48,
                         {{0, 1, 7}, {0, 2, 5},
                          {1, -2, 3}, {1, -1, 5}, {1, 0, 7}, {1, 1, 5}, {1, 2, 3},
                          {2, -2, 1}, {2, -1, 3}, {2, 0, 5}, {2, 1, 3}, {2, 2, 1}}) {}

TBurkesDitherer::TBurkesDitherer(int width, TColorLookup* lookup)
    : TRowBufferDitherer(width, lookup, 2, 2, 32,
                         {{0, 1, 8}, {0, 2, 4},
                          {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2}}) {}

TSteveArcheDitherer::TSteveArcheDitherer(int width, TColorLookup* lookup)
    : TRowBufferDitherer(width, lookup, 4, 3, 200,
                         {{0, 2, 32},
                          {1, -3, 12}, {1, -1, 26}, {1, 1, 30}, {1, 3, 16},
                          {2, -2, 12}, {2, 0, 26}, {2, 2, 12},
                          {3, -3, 5}, {3, -1, 12}, {3, 1, 12}, {3, 3, 5}}) {}

// ---- octree quantizer ----------------------------------------------------------------------

TColorQuantizer::TColorQuantizer(int maxColors, int colorBits)
    : maxColors_(std::max(maxColors, 1)), colorBits_(std::clamp(colorBits, 1, 8)) {}

TColorQuantizer::~TColorQuantizer() { FreeTree(root_); }

void TColorQuantizer::FreeTree(TOctreeNode* node) {
    if (!node) return;
    for (TOctreeNode* child : node->Children) FreeTree(child);
    delete node;
}

TOctreeNode* TColorQuantizer::CreateNode(int level) {
    auto* node = new TOctreeNode;
    if (level == colorBits_) {
        node->IsLeaf = true;
        ++leafCount_;
    } else {
        node->NextReducible = reducible_[level];
        reducible_[level] = node;
    }
    return node;
}

void TColorQuantizer::AddColor(uint8_t r, uint8_t g, uint8_t b) {
    TOctreeNode** slot = &root_;
    for (int level = 0;; ++level) {
        if (!*slot) *slot = CreateNode(level);
        TOctreeNode* node = *slot;
        if (node->IsLeaf) {
            ++node->PixelCount;
            node->RedSum += r;
            node->GreenSum += g;
            node->BlueSum += b;
            return;
        }
        const int shift = 7 - level;
        const int index = (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
        slot = &node->Children[index];
    }
}

void TColorQuantizer::FoldDeepestNode() {
    int level = colorBits_ - 1;
    while (level > 0 && !reducible_[level]) --level;
    TOctreeNode* node = reducible_[level];
    if (!node) return;
    reducible_[level] = node->NextReducible;
    int children = 0;
    for (TOctreeNode*& child : node->Children) {
        if (!child) continue;
        node->RedSum += child->RedSum;
        node->GreenSum += child->GreenSum;
        node->BlueSum += child->BlueSum;
        node->PixelCount += child->PixelCount;
        FreeTree(child);
        child = nullptr;
        ++children;
    }
    node->IsLeaf = true;
    leafCount_ -= children - 1;
}

void TColorQuantizer::ScanBitmap(TRgbSource& reader) {
    for (int y = 0; y < reader.Height(); ++y) {
        const uint8_t* row = reader.Row(y);
        for (int x = 0; x < reader.Width(); ++x) {
            AddColor(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
            while (leafCount_ > maxColors_) FoldDeepestNode();
        }
    }
}

void TColorQuantizer::ListNode(const TOctreeNode* node, std::vector<TPaletteEntry>& entries) {
    if (!node) return;
    if (node->IsLeaf) {
        TPaletteEntry e;
        if (node->PixelCount > 0) {
            e.peRed = uint8_t(node->RedSum / node->PixelCount);
            e.peGreen = uint8_t(node->GreenSum / node->PixelCount);
            e.peBlue = uint8_t(node->BlueSum / node->PixelCount);
        }
        entries.push_back(e);
        return;
    }
    for (const TOctreeNode* child : node->Children) ListNode(child, entries);
}

void TColorQuantizer::ListLeafColors(std::vector<TPaletteEntry>& entries) const {
    ListNode(root_, entries);
}

TPalette CreateOptimizedPalette(TRgbSource& reader, int colors, int colorBits,
                                bool withSystemColors) {
    colors = std::clamp(colors, 1, 256);
    std::vector<TPaletteEntry> out;
    int quantized = colors, first = 0;
    if (withSystemColors) {
        out.assign(256, TPaletteEntry{});
        std::copy(kSystemColors, kSystemColors + 10, out.begin());
        std::copy(kSystemColors + 10, kSystemColors + 20, out.begin() + 246);
        quantized = 236;
        first = 10;
    } else {
        out.assign(size_t(colors), TPaletteEntry{});
    }
    std::vector<TPaletteEntry> leaves;
    {
        TColorQuantizer q(quantized, colorBits);
        q.ScanBitmap(reader);
        q.ListLeafColors(leaves);
    }
    // Entries the quantizer gives no colour stay black.
    for (int i = 0; i < quantized && i < int(leaves.size()); ++i) {
        out[size_t(first + i)] = leaves[size_t(i)];
        out[size_t(first + i)].peFlags = 0;
    }
    return FromEntries(std::move(out));
}

// ---- the reduction -------------------------------------------------------------------------

std::unique_ptr<TColorLookup> CreateLookup(TColorReduction method, const TPalette& palette) {
    switch (method) {
        case TColorReduction::rdMonochrome: return std::make_unique<TMonochromeLookup>();
        case TColorReduction::rdGrayScale: return std::make_unique<TGrayScaleLookup>();
        case TColorReduction::rdWebCube: return std::make_unique<TNetscapeColorLookup>();
        case TColorReduction::rdNone: return nullptr;
        default: return std::make_unique<TFastColorLookup>(palette);
    }
}

std::unique_ptr<TDitherEngine> CreateDitherer(TDitherMode kernel, int width, TColorLookup* lookup) {
    switch (kernel) {
        case TDitherMode::dkNearest: return std::make_unique<TDitherEngine>(width, lookup);
        case TDitherMode::dkFloydSteinberg:
            return std::make_unique<TFloydSteinbergDitherer>(width, lookup);
        case TDitherMode::dkStucki: return std::make_unique<TStuckiDitherer>(width, lookup);
        case TDitherMode::dkSierra: return std::make_unique<TSierraDitherer>(width, lookup);
        case TDitherMode::dkJarvisJudiceNinke:
            return std::make_unique<TJaJuNiDitherer>(width, lookup);
        case TDitherMode::dkStevensonArce:
            return std::make_unique<TSteveArcheDitherer>(width, lookup);
        case TDitherMode::dkBurkes: return std::make_unique<TBurkesDitherer>(width, lookup);
    }
    return nullptr;
}

bool ReduceColors(TRgbSource& source, TColorReduction method, TDitherMode kernel,
                  const TPalette& givenPalette, int quantizeBits, TPalette& palette,
                  std::vector<uint8_t>& indexes) {
    switch (method) {
        case TColorReduction::rdSystem20: palette = CreateSystemPalette20(); break;
        case TColorReduction::rdHalftone: palette = CreateScreenHalftonePalette(); break;
        case TColorReduction::rdSystemGray4: palette = CreateGrayPalette4(); break;
        case TColorReduction::rdMonochrome: palette = CreateMonochromePalette(); break;
        case TColorReduction::rdGrayScale: palette = CreateGrayPalette256(); break;
        case TColorReduction::rdWebCube: palette = CreateWebPalette(); break;
        case TColorReduction::rdQuantize:
            palette = CreateOptimizedPalette(source, 1 << std::clamp(quantizeBits, 1, 8), 8, false);
            break;
        case TColorReduction::rdQuantizeSystem:
            palette = CreateOptimizedPalette(source, 256, 8, true);
            break;
        case TColorReduction::rdGivenPalette: palette = givenPalette; break;
        default: return false;
    }
    std::unique_ptr<TColorLookup> lookup = CreateLookup(method, palette);
    if (!lookup || lookup->Colors == 0) return false;
    const int w = source.Width(), h = source.Height();
    std::unique_ptr<TDitherEngine> dither = CreateDitherer(kernel, w, lookup.get());
    if (!dither) return false;
    indexes.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = source.Row(y);
        uint8_t* dst = indexes.data() + size_t(y) * w;
        while (dither->Column >= 0 && dither->Column < w) {
            const int x = dither->Column;
            uint8_t r, g, b;
            dst[x] = dither->Dither(src[x * 3 + 2], src[x * 3 + 1], src[x * 3], r, g, b);
        }
        dither->NextLine();
    }
    return true;
}

}  // namespace image
