// GIF files exchanged with ImageMagick and Pillow, and the command-line tool on damaged files.
// ImageMagick makes the test pictures at test time; Pillow is the independent decoder.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "framework/graphics/colors.h"
#include "image/gif_painter.h"

#include "gif_test_util.h"
#include "image/gif_picture.h"
#include "support/commands.h"
#include "support/conversion_cache.h"
#include "support/temp_folder.h"

extern char** environ;

namespace gif_interop_test {


using namespace image;
using namespace giftest;

namespace {

const std::string kTool = GIF_TOOL_PATH;
const std::string kPython = "/usr/bin/python3";
const std::string kPillowFrame = std::string(TALLIBAR_SOURCE_DIR) + "/tests/image/pillow_frame.py";

struct RunResult {
    bool Signalled = false;
    int Status = -1;
};

// Runs a program with arguments, its output thrown away.
RunResult RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return r;
    }
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    waitpid(pid, &status, 0);
    r.Signalled = WIFSIGNALED(status);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the programs, at most `parallel` at a time; the results in the order of the jobs.
std::vector<RunResult> RunAll(const std::vector<std::vector<std::string>>& jobs, int parallel) {
    std::vector<RunResult> results(jobs.size());
    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && int(running.size()) < parallel) {
            std::vector<char*> argv;
            for (const auto& a : jobs[next]) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            posix_spawn_file_actions_t fa;
            posix_spawn_file_actions_init(&fa);
            posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid;
            if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0)
                running[pid] = next;
            posix_spawn_file_actions_destroy(&fa);
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (it == running.end()) continue;
        RunResult& r = results[it->second];
        r.Signalled = WIFSIGNALED(status);
        r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        running.erase(it);
    }
    return results;
}

bool Ok(const std::vector<std::string>& args) { return RunProgram(args).Status == 0; }

// Runs ImageMagick making the picture its last argument names, or writes the picture a run with
// the same arguments made before in this build (making animations is ImageMagick's slow part).
bool Made(const std::vector<std::string>& args) { return testsupport::MadeByProgram(args, args.back()); }

// Runs a program and answers what it wrote to standard output ("" when it failed).
std::string Output(const std::vector<std::string>& args) {
    std::string cmd;
    for (const auto& a : args) cmd += "'" + a + "' ";
    int status = 0;
    std::string out = testsupport::CommandOutput(cmd, &status);
    return status == 0 ? out : "";
}

// The pixels of a binary PPM (P6, maxval 255) as RGB bytes.
std::string PpmPixels(const std::string& file) {
    const std::string ppm = testsupport::ReadFile(file);
    size_t at = 0;
    for (int fields = 0; fields < 4 && at < ppm.size(); ++fields) {
        while (at < ppm.size() && isspace(uint8_t(ppm[at]))) ++at;
        while (at < ppm.size() && !isspace(uint8_t(ppm[at]))) ++at;
    }
    return at < ppm.size() ? ppm.substr(at + 1) : "";
}

std::string Convert() {
    for (const char* p : {"/usr/bin/convert", "/usr/bin/convert-im6.q16"})
        if (access(p, X_OK) == 0) return p;
    return "";
}

bool HavePartners() {
    return !Convert().empty() && Ok({kPython, "-c", "import PIL"});
}

// The three pictures ImageMagick makes: 16 colours, interlaced, and a three-frame animation
// whose last frame is smaller, offset and transparent.
std::vector<std::string> MakeImageMagickGifs(const testsupport::TempProgramFolder& dir) {
    const std::string im = Convert();
    testsupport::ConversionLock lock("gif_interop_imagemagick");
    const std::string g16 = dir.File("g16.gif"), inter = dir.File("interlaced.gif"),
                      anim = dir.File("anim.gif");
    EXPECT_TRUE(Made({im, "-size", "97x61", "plasma:fractal", "-seed", "4", "-colors", "16", g16}));
    EXPECT_TRUE(Made({im, "-size", "120x75", "gradient:yellow-navy", "-colors", "200", "-interlace",
                    "GIF", inter}));
    EXPECT_TRUE(Made({im, "-dispose", "background", "-delay", "20", "-size", "50x40",
                    "gradient:red-white", "-colors", "32", "-size", "20x12", "xc:blue", "(",
                    "-size", "17x13", "xc:none", "-fill", "lime", "-draw", "circle 8,6 8,1",
                    "-repage", "+21+9", ")", "-loop", "0", anim}));
    return {g16, inter, anim};
}

int FrameCount(const std::string& file) {
    TGifPicture gif;
    gif.LoadFromFile(file);
    return gif.Frames().Count();
}

void ExpectSameFile(const std::string& a, const std::string& b, const std::string& what) {
    const std::string x = testsupport::ReadFile(a), y = testsupport::ReadFile(b);
    EXPECT_FALSE(x.empty()) << what;
    EXPECT_TRUE(x == y) << what << ": " << a << " differs from " << b;
}

}  // namespace

TEST(GifInterop, ImageMagickFramesDecodeLikePillow) {
    if (!HavePartners()) GTEST_SKIP() << "ImageMagick or Pillow missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    const auto files = MakeImageMagickGifs(dir);

    TGifPicture anim;
    anim.LoadFromFile(files[2]);
    ASSERT_EQ(anim.Frames().Count(), 3);
    TGifSubImage* last = anim.Frames()[2];
    EXPECT_EQ(last->Left(), 21);
    EXPECT_EQ(last->Top(), 9);
    EXPECT_TRUE(last->HasTransparency);
    TGifPicture inter;
    inter.LoadFromFile(files[1]);
    EXPECT_TRUE(inter.Frames()[0]->IsInterlaced());

    std::vector<std::string> pillow = {kPython, kPillowFrame};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& f : files) {
        const int n = FrameCount(f);
        ASSERT_GT(n, 0) << f;
        for (int k = 0; k < n; ++k) {
            const std::string tag = std::to_string(pairs.size());
            const std::string ours = dir.File("ours" + tag + ".ppm");
            const std::string theirs = dir.File("pillow" + tag + ".ppm");
            ASSERT_TRUE(Ok({kTool, "decode", f, std::to_string(k), ours})) << f << " " << k;
            pillow.insert(pillow.end(), {f, std::to_string(k), theirs});
            pairs.push_back({ours, theirs});
        }
    }
    ASSERT_TRUE(Ok(pillow));
    for (const auto& [ours, theirs] : pairs) ExpectSameFile(ours, theirs, "frame");
}

TEST(GifInterop, ReencodedFilesShowTheSamePixelsInPillowAndImageMagick) {
    if (!HavePartners()) GTEST_SKIP() << "ImageMagick or Pillow missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    const auto files = MakeImageMagickGifs(dir);
    const std::string im = Convert();
    for (const std::string& f : files) {
        for (bool rle : {false, true}) {
            const std::string out = dir.File(rle ? "re-rle.gif" : "re-lzw.gif");
            std::vector<std::string> args = {kTool, "reencode", f, out};
            if (rle) args.push_back("--rle");
            ASSERT_TRUE(Ok(args)) << f;
            const std::string what = f + (rle ? " (run-length)" : " (LZW)");
            ASSERT_TRUE(Ok({im, f, "-coalesce", "rgba:" + dir.File("a.raw")}));
            ASSERT_TRUE(Ok({im, out, "-coalesce", "rgba:" + dir.File("b.raw")})) << what;
            ExpectSameFile(dir.File("a.raw"), dir.File("b.raw"), "ImageMagick " + what);
            std::vector<std::string> pillow = {kPython, kPillowFrame, "--rgb"};
            const int frames = FrameCount(f);
            for (int k = 0; k < frames; ++k)
                pillow.insert(pillow.end(),
                              {f, std::to_string(k), dir.File("a" + std::to_string(k) + ".ppm"),
                               out, std::to_string(k), dir.File("b" + std::to_string(k) + ".ppm")});
            ASSERT_TRUE(Ok(pillow)) << what;
            for (int k = 0; k < frames; ++k)
                ExpectSameFile(dir.File("a" + std::to_string(k) + ".ppm"),
                               dir.File("b" + std::to_string(k) + ".ppm"),
                               "Pillow " + what + " frame " + std::to_string(k));
        }
    }
}

TEST(GifInterop, RandomIndexImagesWrittenByUsDecodeInPillow) {
    if (!HavePartners()) GTEST_SKIP() << "ImageMagick or Pillow missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    std::mt19937 rng(2026);
    std::vector<std::vector<std::string>> decodes;
    std::vector<std::string> pillow = {kPython, kPillowFrame}, cases;
    for (int bits = 2; bits <= 8; ++bits) {
        for (int w : {1, 5, 64, 173, 300}) {
            const int h = 1 + int(rng() % 30);
            TGifPicture gif;
            for (int i = 0; i < (1 << bits); ++i) gif.GlobalColorMap().Add(rng() & 0xFFFFFF);
            auto* f = new TGifSubImage(&gif);
            gif.AddFrame(f);
            f->PlaceFrame(0, 0, w, h);
            f->SetInterlaced(w % 2 == 1);
            uint8_t v = 0;
            for (int64_t i = 0; i < f->DataSize(); ++i) {
                if (w > 100 || rng() % 7 == 0) v = uint8_t(rng() % (1 << bits));
                f->Data()[i] = v;
            }
            for (TGifCodeMethod m : {TGifCodeMethod::cmLZW, TGifCodeMethod::cmRunLength}) {
                gif.CodeMethod = m;
                const std::string tag = std::to_string(cases.size());
                const std::string file = dir.File("random" + tag + ".gif");
                gif.SaveToFile(file);
                const std::string what = "bits " + std::to_string(bits) + " width " +
                                         std::to_string(w) + " method " + std::to_string(int(m));
                decodes.push_back({kTool, "decode", file, "0", dir.File("ours" + tag + ".ppm")});
                pillow.insert(pillow.end(), {file, "0", dir.File("pillow" + tag + ".ppm")});
                cases.push_back(what);
                // And our own reading gives back the very indexes.
                TGifPicture back;
                back.LoadFromFile(file);
                ASSERT_EQ(back.Frames().Count(), 1);
                EXPECT_TRUE(std::equal(f->Data(), f->Data() + f->DataSize(),
                                       back.Frames()[0]->Data()))
                    << what;
            }
        }
    }
    // Our tool and Pillow decode every file, then the pictures are compared one by one.
    const std::vector<RunResult> results = RunAll(decodes, 8);
    for (size_t i = 0; i < results.size(); ++i) ASSERT_EQ(results[i].Status, 0) << cases[i];
    ASSERT_TRUE(Ok(pillow));
    for (size_t i = 0; i < cases.size(); ++i)
        ExpectSameFile(dir.File("ours" + std::to_string(i) + ".ppm"),
                       dir.File("pillow" + std::to_string(i) + ".ppm"), cases[i]);
}

TEST(GifInterop, DamagedFilesNeverCrashTheTool) {
    if (Convert().empty()) GTEST_SKIP() << "ImageMagick missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    auto files = MakeImageMagickGifs(dir);
    ASSERT_TRUE(Ok({kTool, "reencode", files[2], dir.File("rle.gif"), "--rle"}));
    files.push_back(dir.File("rle.gif"));
    std::vector<std::string> originals;
    for (const auto& f : files) originals.push_back(testsupport::ReadFile(f));

    // 2000 damaged files: bytes flipped, cut short, or both. "info" reads them in batches of
    // 50 per run (a crash on any of them ends the run with a signal), "decode" takes one file
    // per run for every eighth file (the in-process test below decodes many more).
    std::mt19937 rng(77);
    std::vector<std::vector<std::string>> jobs, decodes;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = originals[rng() % originals.size()];
        const int kind = int(rng() % 3);
        if (kind != 1)
            for (int i = 1 + int(rng() % 8); i > 0; --i) bytes[rng() % bytes.size()] = char(rng());
        if (kind != 0) bytes.resize(rng() % bytes.size());
        const std::string name = dir.File("damaged" + std::to_string(round) + ".gif");
        testsupport::WriteFile(name, bytes);
        if (round % 50 == 0) jobs.push_back({kTool, "info"});
        jobs.back().push_back(name);
        if (round % 8 == 0)
            decodes.push_back({kTool, "decode", name, std::to_string(rng() % 3),
                               dir.File("out" + std::to_string(round) + ".ppm")});
    }
    jobs.insert(jobs.end(), decodes.begin(), decodes.end());
    const std::vector<RunResult> results = RunAll(jobs, 8);
    int failures = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        ASSERT_FALSE(results[i].Signalled) << "crashed: " << jobs[i][1] << " " << jobs[i][2];
        ASSERT_TRUE(results[i].Status == 0 || results[i].Status == 1)
            << jobs[i][1] << " " << jobs[i][2] << " ended with " << results[i].Status;
        failures += results[i].Status == 1;
    }
    EXPECT_GT(failures, 0);  // damaged files do get refused, with a message
    EXPECT_LT(failures, int(jobs.size()));
}

TEST(GifRobustness, DamagedStreamsLoadOrFailWithGifErrors) {
    // The same in-process, many more times: loading and saving again either works or raises
    // one of the unit's errors.
    TGifPicture source;
    for (int i = 0; i < 16; ++i) source.GlobalColorMap().Add(uint32_t(i * 0x0F0F0F));
    std::mt19937 rng(5);
    for (int k = 0; k < 3; ++k) {
        auto* f = new TGifSubImage(&source);
        source.AddFrame(f);
        f->PlaceFrame(k * 3, k, 30 - k * 5, 20);
        f->SetInterlaced(k == 1);
        auto gce = std::make_unique<TGifGraphicControlExtension>(f);
        gce->SetTransparentFlag(k == 2);
        f->AddExtension(std::move(gce));
        for (int64_t i = 0; i < f->DataSize(); ++i) f->Data()[i] = uint8_t(rng() % 16);
    }
    const std::string good = SaveBytes(source);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = good;
        for (int i = 1 + int(rng() % 6); i > 0; --i) bytes[rng() % bytes.size()] = char(rng());
        if (round % 3 == 0) bytes.resize(rng() % bytes.size());
        TGifPicture gif;
        try {
            LoadBytes(gif, bytes);
            ++loaded;
            if (!gif.GetEmpty()) SaveBytes(gif);
        } catch (const GIFException&) {
            ++refused;
        }
    }
    EXPECT_GT(loaded, 1000);
    EXPECT_GT(refused, 100);
}

namespace {

// Animations made by ImageMagick: every disposal method, transparent offset frames, a loop
// count, delays of 0, 1 and more units, and a first frame that does not cover the screen.
std::vector<std::string> MakeAnimations(const testsupport::TempProgramFolder& dir) {
    const std::string im = Convert();
    testsupport::ConversionLock lock("gif_interop_animations");
    const std::string a = dir.File("disposals.gif"), b = dir.File("offset.gif"), c = dir.File("chain.gif");
    EXPECT_TRUE(Made({im, "-size", "40x30", "xc:red", "-dispose", "none", "-delay", "10", "(", "-size", "40x30",
                    "xc:yellow", "-fill", "blue", "-draw", "rectangle 5,5 20,20", ")", "-dispose", "previous",
                    "-delay", "5", "(", "-size", "12x10", "xc:none", "-fill", "lime", "-draw", "circle 6,5 6,1",
                    "-repage", "+20+10", ")", "-dispose", "background", "-delay", "20", "(", "-size", "10x8",
                    "xc:none", "-fill", "magenta", "-draw", "rectangle 2,2 7,5", "-repage", "+3+15", ")",
                    "-dispose", "none", "-delay", "1", "(", "-size", "8x8", "xc:cyan", "-repage", "+30+2", ")",
                    "-loop", "3", a}));
    EXPECT_TRUE(Made({im, "-dispose", "background", "-delay", "20", "-size", "50x40", "gradient:red-white",
                    "-colors", "32", "-size", "20x12", "xc:blue", "(", "-size", "17x13", "xc:none", "-fill",
                    "lime", "-draw", "circle 8,6 8,1", "-repage", "+21+9", ")", "-loop", "0", b}));
    EXPECT_TRUE(Made({im, "-delay", "0", "-dispose", "previous", "(", "-size", "20x20", "xc:none", "-fill",
                    "navy", "-draw", "rectangle 0,0 9,9", "-repage", "30x30+5+5", ")", "-dispose", "previous",
                    "-delay", "7", "(", "-size", "6x6", "xc:orange", "-repage", "30x30+20+20", ")", "-dispose",
                    "background", "(", "-size", "30x10", "xc:none", "-fill", "green", "-draw",
                    "rectangle 0,0 29,3", "-repage", "30x30+0+0", ")", "-dispose", "none", "(", "-size",
                    "4x4", "xc:gray", "-repage", "30x30+0+26", ")", "-loop", "2", c}));
    return {a, b, c};
}

}  // namespace

TEST(GifInterop, ComposedFramesAndTimesMatchImageMagick) {
    if (Convert().empty()) GTEST_SKIP() << "ImageMagick missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    for (const std::string& file : MakeAnimations(dir)) {
        TGifPicture gif;
        gif.LoadFromFile(file);
        const int w = gif.Width(), h = gif.Height(), n = gif.Frames().Count();
        ASSERT_GT(n, 2) << file;
        const fw::TColor bg = fw::ColorToRGB(gif.AnimationBackground());
        const std::string prefix = dir.File("ours");
        const std::string log = Output({kTool, "frames", file, prefix});
        ASSERT_FALSE(log.empty()) << file;
        const std::string theirs = Output({Convert(), file, "-coalesce", "rgba:-"});
        ASSERT_EQ(theirs.size(), size_t(w) * h * 4 * n) << file;
        // The times the frames appeared: after each frame its delay (at least 3 units, 10
        // for none), 12 ms for the first.
        std::istringstream lines(log);
        std::string line;
        uint64_t expected = 12;
        for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(std::getline(lines, line)) << file;
            EXPECT_EQ(line, "frame " + std::to_string(k) + " at " + std::to_string(expected) + " ms") << file;
            TGifGraphicControlExtension* g = gif.Frames()[k]->GraphicControlExtension;
            const int delay = g && g->DelayTime() ? std::max<int>(g->DelayTime(), 3) : 10;
            expected += uint64_t(delay) * 12;
            const std::string ours = PpmPixels(prefix + std::to_string(k) + ".ppm");
            ASSERT_EQ(ours.size(), size_t(w) * h * 3) << file << " frame " << k;
            int differ = 0;
            for (int i = 0; i < w * h; ++i) {
                const uint8_t* t = reinterpret_cast<const uint8_t*>(theirs.data()) + (size_t(k) * w * h + i) * 4;
                // Transparent in ImageMagick's frame: the background the animation is shown on.
                const uint8_t want[3] = {t[3] ? t[0] : uint8_t(bg), t[3] ? t[1] : uint8_t(bg >> 8),
                                         t[3] ? t[2] : uint8_t(bg >> 16)};
                if (std::memcmp(want, ours.data() + size_t(i) * 3, 3) != 0 && ++differ <= 3)
                    ADD_FAILURE() << file << " frame " << k << " pixel " << i % w << "," << i / w;
            }
            EXPECT_EQ(differ, 0) << file << " frame " << k;
        }
        EXPECT_FALSE(std::getline(lines, line)) << "more frames than the file has: " << file;
    }
}

TEST(GifInterop, BitmapsAssignedToGifPicturesOpenInImageMagick) {
    if (Convert().empty()) GTEST_SKIP() << "ImageMagick missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    // Colours of the web cube survive its reduction unchanged; rdNone keeps any 256.
    fw::TBitmap bmp(37, 23, fw::TPixelFormat::pf24bit);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            uint8_t* p = bmp.ScanLine(y) + x * 3;
            p[0] = uint8_t((x / 7) * 51);
            p[1] = uint8_t((y / 5) * 51);
            p[2] = uint8_t(((x + y) % 6) * 51);
        }
    for (TColorReduction method : {TColorReduction::rdWebCube, TColorReduction::rdNone}) {
        TGifPicture gif;
        gif.ReductionMethod = method;
        gif.Assign(bmp);
        const std::string file = dir.File("bitmap" + std::to_string(int(method)) + ".gif");
        gif.SaveToFile(file);
        const std::string theirs = Output({Convert(), file, "rgb:-"});
        ASSERT_EQ(theirs.size(), size_t(37) * 23 * 3);
        int differ = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                const uint8_t* p = bmp.ScanLine(y) + x * 3;
                const uint8_t* t = reinterpret_cast<const uint8_t*>(theirs.data()) + (size_t(y) * 37 + x) * 3;
                differ += t[0] != p[2] || t[1] != p[1] || t[2] != p[0];
            }
        EXPECT_EQ(differ, 0) << "method " << int(method);
    }
}

TEST(GifInterop, OptimisedAnimationsAreSmallerAndComposeTheSame) {
    if (Convert().empty()) GTEST_SKIP() << "ImageMagick missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    const std::string im = Convert(), in = dir.File("moving.gif"), out = dir.File("optimised.gif");
    // Full frames of one picture with a small square moving over it.
    ASSERT_TRUE(Made({im, "-delay", "8", "-size", "64x48", "gradient:navy-yellow", "-colors", "32", "(", "+clone",
                    "-fill", "red", "-draw", "rectangle 4,4 11,11", ")", "(", "-clone", "0", "-fill", "red", "-draw",
                    "rectangle 20,14 27,21", ")", "(", "-clone", "0", "-fill", "red", "-draw",
                    "rectangle 40,30 47,37", ")", "(", "-clone", "0", ")", "-loop", "0", in}));
    ASSERT_FALSE(Output({kTool, "optimize", in, out}).empty());
    EXPECT_LT(testsupport::ReadFile(out).size(), testsupport::ReadFile(in).size());
    EXPECT_EQ(Output({"/usr/bin/identify", "-format", "%wx%h ", out}).substr(0, 6), "64x48 ");
    const std::string a = Output({kTool, "frames", in, dir.File("a")}), b = Output({kTool, "frames", out, dir.File("b")});
    ASSERT_FALSE(a.empty());
    TGifPicture optimised;
    optimised.LoadFromFile(out);
    ASSERT_EQ(optimised.Frames().Count(), 5);
    EXPECT_LT(optimised.Frames()[2]->Width(), 64);  // trimmed to what changed
    for (int k = 0; k < optimised.Frames().Count(); ++k)
        ExpectSameFile(dir.File("a" + std::to_string(k) + ".ppm"), dir.File("b" + std::to_string(k) + ".ppm"),
                       "frame " + std::to_string(k));
    // ImageMagick composes the same frames from both files.
    const std::string ra = Output({im, in, "-coalesce", "rgb:-"}), rb = Output({im, out, "-coalesce", "rgb:-"});
    ASSERT_FALSE(ra.empty());
    EXPECT_EQ(rb, ra.substr(0, rb.size()));
}

// Sorting the colour tables changes no composed frame: a background colour that no pixel uses
// stays, so the screen behind the frames and a frame disposed to the background show it still.
TEST(GifInterop, SortedColourTablesComposeOnTheSameBackground) {
    testsupport::TempProgramFolder dir;
    const std::string in = dir.File("background.gif"), out = dir.File("sorted.gif");
    {
        TGifPicture gif;
        // red, green, blue, white, yellow: yellow is the background and on no pixel
        for (uint32_t c : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu, 0x00FFFFu}) gif.GlobalColorMap().Add(c);
        for (int k = 0; k < 2; ++k) {
            auto* f = new TGifSubImage(&gif);
            gif.AddFrame(f);
            f->PlaceFrame(k == 1 ? 10 : 0, 0, 10, 10);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) f->PixelAt(x, y) = uint8_t(k == 1 ? 2 : (x + y) % 2);
            auto g = std::make_unique<TGifGraphicControlExtension>(f);
            g->SetDelayTime(10);
            g->SetDisposalMethod(k == 0 ? 2 : 1);  // the first frame clears to the background
            f->AddExtension(std::move(g));
        }
        gif.Header().Descriptor().BackgroundColorIndex = 4;
        gif.SaveToFile(in);
    }
    ASSERT_FALSE(Output({kTool, "optimize", in, out}).empty());
    TGifPicture sorted;
    sorted.LoadFromFile(out);
    EXPECT_LT(sorted.Header().Descriptor().BackgroundColorIndex, sorted.GlobalColorMap().Count());
    EXPECT_EQ(sorted.BackgroundColorValue(), 0x00FFFFu);
    ASSERT_FALSE(Output({kTool, "frames", in, dir.File("a")}).empty());
    ASSERT_FALSE(Output({kTool, "frames", out, dir.File("b")}).empty());
    for (int k = 0; k < 2; ++k)
        ExpectSameFile(dir.File("a" + std::to_string(k) + ".ppm"), dir.File("b" + std::to_string(k) + ".ppm"),
                       "frame " + std::to_string(k));
}

namespace {

// What a viewer shows over time, as a tool composes it: each distinct picture (RGBA, the
// colour of transparent pixels left out) with the hundredths of a second it stays; frames that
// repeat the picture before them add their time to it.
struct Shown {
    std::string Pixels;
    int Delay = 0;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> Timeline(const std::string& rgba, const std::string& delays, size_t frameBytes) {
    std::vector<Shown> seen;
    std::istringstream in(delays);
    for (size_t at = 0; at + frameBytes <= rgba.size(); at += frameBytes) {
        std::string px = rgba.substr(at, frameBytes);
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i + 3] == 0) px[i] = px[i + 1] = px[i + 2] = 0;
        int delay = 0;
        in >> delay;
        if (!seen.empty() && seen.back().Pixels == px) seen.back().Delay += delay;
        else seen.push_back({px, delay});
    }
    return seen;
}

std::string Gifsicle() { return access("/usr/bin/gifsicle", X_OK) == 0 ? "/usr/bin/gifsicle" : ""; }

}  // namespace

// Optimising never changes how the picture composes: a frame with background disposal that
// trimming would empty, and a frame dropped after an opaque frame, compose in ImageMagick and
// in gifsicle to the same pictures for the same times, and the file is no larger.
TEST(GifInterop, OptimisedFramesComposeAsBeforeInImageMagickAndGifsicle) {
    if (Convert().empty() || Gifsicle().empty()) GTEST_SKIP() << "ImageMagick or gifsicle missing (scripts/install-deps)";
    testsupport::TempProgramFolder dir;
    const std::string im = Convert();
    const std::string cleared = dir.File("cleared.gif"), repeated = dir.File("repeated.gif");
    // Red, then a transparent frame that clears to the background when it goes, then a blue
    // square: the square shows on the background, not on red.
    ASSERT_TRUE(Made({im, "-dispose", "none", "-delay", "20", "-size", "40x30", "gradient:red-orange", "-colors", "8",
                    "-dispose", "background", "-delay", "30", "-size", "40x30", "xc:none", "-dispose", "none",
                    "-delay", "40", "(", "-size", "10x10", "xc:blue", "-repage", "40x30+5+5", ")", "-loop", "0",
                    cleared}));
    // An opaque picture twice, then another: the second frame repeats the first and goes.
    ASSERT_TRUE(Made({im, "-delay", "20", "-size", "40x30", "gradient:red-yellow", "-colors", "16", "-delay", "30",
                    "-size", "40x30", "gradient:red-yellow", "-colors", "16", "-delay", "40", "-size", "40x30",
                    "gradient:green-white", "-colors", "16", "-loop", "0", repeated}));
    const TGifOptimizeOptions every{ooTrim, ooMaskUnchanged, ooCleanup, ooColorTables, ooReduceColors};
    for (const std::string& in : {cleared, repeated}) {
        SCOPED_TRACE(in);
        TGifPicture gif;
        gif.LoadFromFile(in);
        const std::string plain = in + ".plain.gif", out = in + ".optimised.gif";
        gif.SaveToFile(plain);
        const int before = gif.Frames().Count();
        gif.OptimizeFrames(every);
        gif.SaveToFile(out);
        EXPECT_LE(testsupport::ReadFile(out).size(), testsupport::ReadFile(plain).size());
        if (in == repeated) {
            EXPECT_EQ(gif.Frames().Count(), before - 1);
        }
        const size_t frameBytes = 40 * 30 * 4;
        // ImageMagick's composition of every frame.
        auto magick = [&](const std::string& file) {
            return Timeline(Output({im, file, "-coalesce", "rgba:-"}), Output({"/usr/bin/identify", "-format", "%T ", file}),
                            frameBytes);
        };
        // gifsicle's: every frame made whole, then read as it is.
        auto sicle = [&](const std::string& file) {
            const std::string whole = file + ".whole.gif";
            EXPECT_TRUE(Ok({Gifsicle(), "--unoptimize", file, "-o", whole}));
            return Timeline(Output({im, whole, "rgba:-"}), Output({"/usr/bin/identify", "-format", "%T ", whole}),
                            frameBytes);
        };
        const std::vector<Shown> original = magick(in);
        ASSERT_GE(original.size(), 2u);
        EXPECT_TRUE(magick(out) == original) << "ImageMagick";
        const std::vector<Shown> unoptimised = sicle(in);
        ASSERT_GE(unoptimised.size(), 2u);
        EXPECT_TRUE(sicle(out) == unoptimised) << "gifsicle";
    }
}
}  // namespace gif_interop_test
