// Decoding and encoding large GIFs with the image library, and giflib decoding the same bytes.
//   photo:  2000 x 1500, smooth colour gradients with noise, quantized to 256 colours
//   screen: 4000 x 3000, flat areas and lines in 16 colours (what screenshots look like)
//   anim:   20 frames of 640 x 480, 64 colours
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "image/color_reduction.h"
#include "image/gif_picture.h"

using namespace image;

namespace {

void AddFrame(TGifPicture& gif, int w, int h, const std::vector<uint8_t>& px) {
    auto* f = new TGifSubImage(&gif);
    gif.AddFrame(f);
    f->PlaceFrame(0, 0, w, h);
    std::memcpy(f->Data(), px.data(), px.size());
}

std::string Photo() {
    const int w = 2000, h = 1500;
    TRgbBuffer rgb(w, h);
    std::mt19937 rng(1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int n = int(rng() % 24) - 12;
            auto c = [&](int v) { return uint8_t(std::clamp(v + n, 0, 255)); };
            rgb.SetPixel(x, y, c(x * 255 / w), c(y * 255 / h), c(((x + y) / 7) % 256));
        }
    TPalette pal;
    std::vector<uint8_t> idx;
    ReduceColors(rgb, TColorReduction::rdQuantize, TDitherMode::dkNearest, {}, 8, pal, idx);
    TGifPicture gif;
    gif.GlobalColorMap().LoadFromPalette(pal);
    AddFrame(gif, w, h, idx);
    fw::TMemoryStream m;
    gif.SaveToStream(m);
    return m.DataString();
}

std::string Screen() {
    const int w = 4000, h = 3000;
    std::vector<uint8_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = uint8_t(((x / 300) + (y / 200)) % 6);
            if (x % 300 == 0 || y % 200 == 0) v = 15;
            if ((y % 200) > 20 && (y % 200) < 32 && (x % 300) > 10 && (x % 300) < 200)
                v = uint8_t(8 + ((x * 7 + y * 3) % 5));  // "text"
            px[size_t(y) * w + x] = v;
        }
    TGifPicture gif;
    for (int i = 0; i < 16; ++i) gif.GlobalColorMap().Add(uint32_t(i * 0x0F0F0F));
    AddFrame(gif, w, h, px);
    fw::TMemoryStream m;
    gif.SaveToStream(m);
    return m.DataString();
}

std::string Anim() {
    const int w = 640, h = 480;
    TGifPicture gif;
    for (int i = 0; i < 64; ++i) gif.GlobalColorMap().Add(uint32_t(i * 0x030405));
    std::mt19937 rng(3);
    for (int k = 0; k < 20; ++k) {
        std::vector<uint8_t> px(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[size_t(y) * w + x] = uint8_t(((x + k * 9) / 20 + (y / 15)) % 64 ^ (rng() % 50 == 0));
        AddFrame(gif, w, h, px);
        auto gce = std::make_unique<TGifGraphicControlExtension>(gif.Frames()[k]);
        gce->SetDelayTime(5);
        gif.Frames()[k]->AddExtension(std::move(gce));
    }
    fw::TMemoryStream m;
    gif.SaveToStream(m);
    return m.DataString();
}

const std::string& File(int which) {
    static std::map<int, std::string> files;
    auto it = files.find(which);
    if (it != files.end()) return it->second;
    return files[which] = which == 0 ? Photo() : which == 1 ? Screen() : Anim();
}

const char* Name(int which) { return which == 0 ? "photo" : which == 1 ? "screen" : "anim"; }

int64_t Pixels(int which) { return which == 0 ? 3000000 : which == 1 ? 12000000 : 20 * 307200; }

void BM_Decode(benchmark::State& state) {
    const std::string& bytes = File(int(state.range(0)));
    for (auto _ : state) {
        TGifPicture gif;
        fw::TMemoryStream m(bytes);
        gif.LoadFromStream(m);
        benchmark::DoNotOptimize(gif.Frames()[0]->Data());
    }
    state.SetLabel(std::string(Name(int(state.range(0)))) + ", " + std::to_string(bytes.size()) + " bytes");
    state.SetItemsProcessed(state.iterations() * Pixels(int(state.range(0))));
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

struct MemoryInput {
    const std::string* Bytes;
    size_t Pos = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    const size_t take = std::min(size_t(n), in->Bytes->size() - in->Pos);
    std::memcpy(buf, in->Bytes->data() + in->Pos, take);
    in->Pos += take;
    return int(take);
}

void BM_DecodeGiflib(benchmark::State& state) {
    const std::string& bytes = File(int(state.range(0)));
    for (auto _ : state) {
        MemoryInput in{&bytes};
        int err = 0;
        GifFileType* gif = DGifOpen(&in, ReadMemory, &err);
        if (!gif || DGifSlurp(gif) != GIF_OK) {
            state.SkipWithError("giflib could not read the file");
            if (gif) DGifCloseFile(gif, &err);
            break;
        }
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &err);
    }
    state.SetLabel(std::string(Name(int(state.range(0)))) + " (giflib)");
    state.SetItemsProcessed(state.iterations() * Pixels(int(state.range(0))));
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

// The same files opened from disk: our picture's LoadFromFile beside giflib's
// DGifOpenFileName (both read through their own file handling).
const std::string& DiskFile(int which) {
    static std::map<int, std::string> paths;
    auto it = paths.find(which);
    if (it != paths.end()) return it->second;
    std::string path = "/tmp/tallibar-gif-bench-" + std::to_string(which) + ".gif";
    fw::TMemoryStream m(File(which));
    m.SaveToFile(path);
    return paths[which] = path;
}

void BM_DecodeFromFile(benchmark::State& state) {
    const std::string& path = DiskFile(int(state.range(0)));
    for (auto _ : state) {
        TGifPicture gif;
        gif.LoadFromFile(path);
        benchmark::DoNotOptimize(gif.Frames()[0]->Data());
    }
    state.SetLabel(std::string(Name(int(state.range(0)))) + " from its file");
    state.SetItemsProcessed(state.iterations() * Pixels(int(state.range(0))));
}

void BM_DecodeFromFileGiflib(benchmark::State& state) {
    const std::string& path = DiskFile(int(state.range(0)));
    for (auto _ : state) {
        int err = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
        if (!gif || DGifSlurp(gif) != GIF_OK) {
            state.SkipWithError("giflib could not read the file");
            if (gif) DGifCloseFile(gif, &err);
            break;
        }
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &err);
    }
    state.SetLabel(std::string(Name(int(state.range(0)))) + " from its file (giflib)");
    state.SetItemsProcessed(state.iterations() * Pixels(int(state.range(0))));
}

void Encode(benchmark::State& state, TGifCodeMethod method) {
    TGifPicture gif;
    fw::TMemoryStream in(File(int(state.range(0))));
    gif.LoadFromStream(in);
    gif.CodeMethod = method;
    int64_t size = 0;
    for (auto _ : state) {
        fw::TMemoryStream out;
        gif.SaveToStream(out);
        size = out.Size();
    }
    state.SetLabel(std::string(Name(int(state.range(0)))) + ", " + std::to_string(size) + " bytes");
    state.SetItemsProcessed(state.iterations() * Pixels(int(state.range(0))));
}

void BM_EncodeLZW(benchmark::State& state) { Encode(state, TGifCodeMethod::cmLZW); }
void BM_EncodeRunLength(benchmark::State& state) { Encode(state, TGifCodeMethod::cmRunLength); }

void BM_ReduceWebFloyd(benchmark::State& state) {
    TRgbBuffer rgb(1000, 750);
    std::mt19937 rng(2);
    for (int y = 0; y < 750; ++y)
        for (int x = 0; x < 1000; ++x) rgb.SetPixel(x, y, uint8_t(x), uint8_t(y), uint8_t(rng()));
    for (auto _ : state) {
        TPalette pal;
        std::vector<uint8_t> idx;
        ReduceColors(rgb, TColorReduction(state.range(0)), TDitherMode::dkFloydSteinberg, {}, 8,
                     pal, idx);
        benchmark::DoNotOptimize(idx.data());
    }
    state.SetItemsProcessed(state.iterations() * 750000);
}

}  // namespace

BENCHMARK(BM_Decode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGiflib)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFromFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFromFileGiflib)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLZW)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRunLength)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// Web cube and octree quantization, both with Floyd-Steinberg.
BENCHMARK(BM_ReduceWebFloyd)->Arg(int(TColorReduction::rdWebCube))
    ->Arg(int(TColorReduction::rdQuantize))->Unit(benchmark::kMillisecond);
