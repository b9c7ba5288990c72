// gif-tool: a developer's window onto the GIF codec.
//   gif-tool info FILE...              frames, sizes, colour tables and extensions
//   gif-tool decode FILE FRAME OUT.ppm one frame's own rectangle through its colour table
//                                      (binary P6, maxval 255, no compositing); FRAME counts
//                                      from 0 over the frames as "info" lists them
//   gif-tool reencode IN OUT [--rle]   loads and saves again (LZW, or run-length codes)
//   gif-tool optimize IN OUT           every optimisation pass (sorted tables, unchanged pixels
//                                      made transparent, borders trimmed, clean-up); prints
//                                      the sizes before and after
//   gif-tool frames FILE OUT_PREFIX    plays the animation once on its background colour and
//                                      writes every composed frame (after disposal, as a
//                                      viewer shows it) to OUT_PREFIX<n>.ppm, n from 0; prints
//                                      "frame n at T ms" with the time the frame appeared
// Codec warnings go to standard error; errors end the program with status 1.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "framework/core/clock.h"
#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/colors.h"
#include "image/gif_painter.h"
#include "image/gif_picture.h"

using namespace image;

namespace {

void Print(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }
void PrintErr(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stderr); }

std::string Num(int64_t v) { return std::to_string(v); }

std::string Hex(uint32_t v, int digits) {
    static const char* d = "0123456789ABCDEF";
    std::string s(digits, '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[i] = d[v & 15];
    return s;
}

std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += (c >= 32 && c < 127) ? char(c) : '.';
    return out;
}

void Load(TGifPicture& gif, const std::string& file) {
    gif.OnCodecWarning = [](fw::TPersistent*, uint8_t, const std::string& msg) {
        PrintErr("warning: " + msg + "\n");
    };
    std::string bytes;
    if (!fw::ReadFileBytes(file, bytes)) throw fw::EFOpenError("Cannot open file \"" + file + "\"");
    fw::TMemoryStream m(std::move(bytes));
    gif.LoadFromStream(m);
}

std::string MapText(const TGifColorMap& map) {
    if (map.Count() == 0) return "none";
    return Num(map.Count()) + " colours (" + Num(map.TableBits()) +
           (map.TableBits() == 1 ? " bit)" : " bits)") +
           (map.Sorted() ? ", sorted" : "");
}

int Info(const std::string& file) {
    TGifPicture gif;
    Load(gif, file);
    const TLogicalScreenDescriptor& d = gif.Header().Descriptor();
    const TGifFormatVersion v = gif.RequiredVersion();
    Print("version " +
          std::string(v == TGifFormatVersion::gvUnknown ? "none (no frames)" : GifVersionText(v)) +
          " (as it would be written)\n");
    Print("screen " + Num(d.LogicalScreenWidth) + "x" + Num(d.LogicalScreenHeight) +
          ", background " + Num(d.BackgroundColorIndex) + ", aspect " +
          Num(d.PixelAspectRatio) + "\n");
    Print("global colour table: " + MapText(gif.GlobalColorMap()) + "\n");
    Print("frames " + Num(gif.Frames().Count()) + "\n");
    for (int i = 0; i < gif.Frames().Count(); ++i) {
        TGifSubImage* f = gif.Frames()[i];
        std::string line = "frame " + Num(i) + ":";
        if (f->IsEmpty())
            line += " no image";
        else
            line += " " + Num(f->Width()) + "x" + Num(f->Height()) + " at " + Num(f->Left()) +
                    "," + Num(f->Top()) + (f->IsInterlaced() ? ", interlaced" : "") +
                    ", local colour table: " + MapText(f->ColorMap());
        Print(line + "\n");
        for (int e = 0; e < f->ExtensionCount(); ++e) {
            TGifExtension* ext = f->Extension(e);
            std::string t = "  extension " + Hex(ext->ExtensionLabel(), 2) + " ";
            if (auto* g = dynamic_cast<TGifGraphicControlExtension*>(ext)) {
                t += "graphic control: delay " + Num(g->DelayTime()) + ", disposal " +
                     Num(g->DisposalMethod());
                if (g->TransparentFlag()) t += ", transparent " + Num(g->TransparentColorIndex());
                if (g->UserInputFlag()) t += ", user input";
            } else if (auto* c = dynamic_cast<TGifCommentExtension*>(ext)) {
                int64_t n = 0;
                for (auto& l : c->Text) n += int64_t(l.size());
                t += "comment: " + Num(n) + " bytes";
                if (!c->Text.empty()) t += " \"" + Printable(c->Text[0].substr(0, 40)) + "\"";
            } else if (auto* p = dynamic_cast<TGifTextExtension*>(ext)) {
                t += "plain text: " + Num(p->Text.size()) + " lines";
            } else if (auto* l = dynamic_cast<TGifAppExtNSLoop*>(ext)) {
                t += "loop (" + Printable(l->Identifier()) + "): count " + Num(l->LoopCount);
                if (l->BufferBytes) t += ", buffer " + Num(l->BufferBytes);
            } else if (auto* a = dynamic_cast<TGifApplicationExtension*>(ext)) {
                t += "application \"" + Printable(a->Identifier()) + "\"";
                if (auto* u = dynamic_cast<TGifUnknownAppExtension*>(ext))
                    t += ", " + Num(u->Blocks.size()) + " blocks";
            }
            Print(t + "\n");
        }
    }
    return 0;
}

int Decode(const std::string& file, const std::string& frameText, const std::string& out) {
    TGifPicture gif;
    Load(gif, file);
    int index = -1;
    if (!frameText.empty() && frameText.size() < 9 &&
        frameText.find_first_not_of("0123456789") == std::string::npos)
        index = std::stoi(frameText);
    if (index < 0 || index >= gif.Frames().Count()) {
        PrintErr("gif-tool: no frame " + frameText + " (the file has " +
                 Num(gif.Frames().Count()) + ")\n");
        return 1;
    }
    TGifSubImage* f = gif.Frames()[index];
    if (f->IsEmpty()) {
        PrintErr("gif-tool: frame " + frameText + " has no image\n");
        return 1;
    }
    TGifColorMap& map = f->EffectiveColorMap();
    if (map.Count() == 0) {
        PrintErr("gif-tool: " + std::string(gifmsg::ColorTableEmpty) + "\n");
        return 1;
    }
    // Each index is looked up once; an index outside the table takes entry 0 (and warns once).
    uint8_t rgb[256][3];
    for (int i = 0; i < 256; ++i) {
        int k = i < map.Count() ? i : 0;
        TGifColor c = map.Entry(k);
        rgb[i][0] = c.Red;
        rgb[i][1] = c.Green;
        rgb[i][2] = c.Blue;
    }
    bool outOfRange = false;
    const int64_t n = f->DataSize();
    std::string ppm = "P6\n" + Num(f->Width()) + " " + Num(f->Height()) + "\n255\n";
    const size_t head = ppm.size();
    ppm.resize(head + size_t(n) * 3);
    const uint8_t* p = f->Data();
    for (int64_t i = 0; i < n; ++i) {
        if (p[i] >= map.Count()) outOfRange = true;
        std::memcpy(&ppm[head + size_t(i) * 3], rgb[p[i]], 3);
    }
    if (outOfRange) PrintErr("warning: " + std::string(gifmsg::InvalidColorIndex) + "\n");
    if (!fw::WriteFileAtomic(out, ppm)) {
        PrintErr("gif-tool: cannot write \"" + out + "\"\n");
        return 1;
    }
    return 0;
}

int Reencode(const std::string& in, const std::string& out, bool rle) {
    TGifPicture gif;
    Load(gif, in);
    gif.CodeMethod = rle ? TGifCodeMethod::cmRunLength : TGifCodeMethod::cmLZW;
    gif.SaveToFile(out);
    return 0;
}

bool WritePpm(const fw::TBitmap& bmp, const std::string& out) {
    std::string ppm = "P6\n" + Num(bmp.Width()) + " " + Num(bmp.Height()) + "\n255\n";
    ppm.reserve(ppm.size() + size_t(bmp.Width()) * bmp.Height() * 3);
    for (int y = 0; y < bmp.Height(); ++y) {
        const uint8_t* row = bmp.ScanLine(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            ppm += char(row[x * 4 + 2]);
            ppm += char(row[x * 4 + 1]);
            ppm += char(row[x * 4]);
        }
    }
    return fw::WriteFileAtomic(out, ppm);
}

int Frames(const std::string& file, const std::string& prefix) {
    TGifPicture gif;
    Load(gif, file);
    if (gif.Empty()) {
        PrintErr("gif-tool: " + std::string(gifmsg::ImageEmpty) + "\n");
        return 1;
    }
    // The play runs on a clock of its own that the painter's waits move forward.
    fw::TFakeClock clock;
    fw::SetClock(&clock);
    SetPainterSleep([&clock](uint32_t ms) { clock.Advance(ms); });
    // A failure during the play leaves through StartPainter: the clock goes back first.
    struct Restore {
        ~Restore() {
            SetPainterSleep(nullptr);
            fw::SetClock(nullptr);
        }
    } restore;
    fw::TBitmap screen(gif.Width(), gif.Height(), fw::TPixelFormat::pf32bit);
    screen.Canvas().Brush().SetColor(gif.AnimationBackground());
    screen.Canvas().FillRect(fw::TRect(0, 0, gif.Width(), gif.Height()));
    int written = 0;
    bool failed = false;
    gif.OnFramePainted = [&](TGifPainter*) {
        const std::string out = prefix + Num(written) + ".ppm";
        if (!WritePpm(screen, out)) {
            PrintErr("gif-tool: cannot write \"" + out + "\"\n");
            failed = true;
        }
        Print("frame " + Num(written) + " at " + Num(int64_t(clock.Ticks)) + " ms\n");
        ++written;
    };
    gif.StartPainter(nullptr, screen.Canvas(), {poTransparent, poAnimate},
                     fw::TRect(0, 0, gif.Width(), gif.Height()));
    return failed ? 1 : 0;
}

int Optimize(const std::string& in, const std::string& out) {
    TGifPicture gif;
    Load(gif, in);
    fw::TMemoryStream before;
    gif.SaveToStream(before);
    gif.OptimizeFrames({ooTrim, ooMaskUnchanged, ooCleanup, ooColorTables});
    fw::TMemoryStream after;
    gif.SaveToStream(after);
    if (!fw::WriteFileAtomic(out, after.DataString())) {
        PrintErr("gif-tool: cannot write \"" + out + "\"\n");
        return 1;
    }
    Print(Num(before.Size()) + " bytes, " + Num(gif.Frames().Count()) + " frames -> " + Num(after.Size()) +
          " bytes\n");
    return 0;
}

int Usage() {
    PrintErr(
        "usage: gif-tool info FILE...\n"
        "       gif-tool decode FILE FRAME OUT.ppm\n"
        "       gif-tool reencode IN OUT [--rle]\n"
        "       gif-tool optimize IN OUT\n"
        "       gif-tool frames FILE OUT_PREFIX\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 2 && args[0] == "info") {
            if (args.size() == 2) return Info(args[1]);
            // Several files: each under its name; one that cannot be read does not stop the
            // others, but makes the status 1.
            int status = 0;
            for (size_t i = 1; i < args.size(); ++i) {
                Print("== " + args[i] + "\n");
                try {
                    status |= Info(args[i]);
                } catch (const std::exception& e) {
                    PrintErr("gif-tool: " + args[i] + ": " + std::string(e.what()) + "\n");
                    status = 1;
                }
            }
            return status;
        }
        if (args.size() == 4 && args[0] == "decode") return Decode(args[1], args[2], args[3]);
        if (args.size() == 3 && args[0] == "frames") return Frames(args[1], args[2]);
        if (args.size() == 3 && args[0] == "optimize") return Optimize(args[1], args[2]);
        if ((args.size() == 3 || (args.size() == 4 && args[3] == "--rle")) &&
            args[0] == "reencode")
            return Reencode(args[1], args[2], args.size() == 4);
        return Usage();
    } catch (const std::exception& e) {
        PrintErr("gif-tool: " + std::string(e.what()) + "\n");
        return 1;
    }
}
