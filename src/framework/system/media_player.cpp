// The media player over Qt Multimedia, with a silent player on the tick clock where no sound
// can come out.
#include "framework/system/media_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QImage>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cmath>
#include <map>

#include <unistd.h>

#include "framework/core/clock.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/qt_graphics.h"

namespace fw {

namespace {

// Qt Multimedia's FFmpeg backend decodes the common audio and video formats with the
// libraries Qt itself depends on; the GStreamer one needs plugins the machine may lack. Chosen
// before Qt Multimedia first starts, unless the environment names a backend.
void ChooseMediaBackend() {
    static const bool chosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    (void)chosen;
}

uint32_t LE32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

}  // namespace

int64_t WaveLengthMs(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = LE32(bytes, at + 4);
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) byteRate = LE32(bytes, at + 8 + 8);
        if (id == "data") {
            if (byteRate == 0) return -1;
            const uint64_t data = std::min<uint64_t>(size, bytes.size() - (at + 8));
            return int64_t(data * 1000 / byteRate);
        }
        // In 64 bits: a chunk claiming nearly 4 GB must end the walk, not wrap it back.
        at += 8 + uint64_t(size) + (size & 1);
    }
    return -1;
}

struct TMediaPlayer::Backend {
    QMediaPlayer player;
    QAudioOutput output;
    QVideoSink sink;
    QObject context;  // lives in the main thread: frames are shown there
    bool usable = false;
};

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TComponent(AOwner) {}

TMediaPlayer::~TMediaPlayer() { Close(); }

bool TMediaPlayer::Audible() const { return backend_ && backend_->usable; }

void TMediaPlayer::Open() {
    Close();
    std::string bytes;
    if (fileName_.empty() || !FileExists(fileName_) || !ReadFileBytes(fileName_, bytes))
        throw EMCIDeviceError("The specified file cannot be opened");
    const int64_t waveLength = WaveLengthMs(bytes);
    length_ = std::max<int64_t>(waveLength, 0);
    open_ = true;
    playing_ = false;
    startPosition_ = 0;
    ChooseMediaBackend();
    // Sound only where there is somewhere to play it; a WAV file otherwise plays on the clock.
    // Anything else may hold a video, which shows in the display whether or not sound can
    // come out.
    const bool sound = !QMediaDevices::audioOutputs().isEmpty(), video = waveLength < 0;
    if (sound || video) {
        backend_ = std::make_unique<Backend>();
        if (sound) backend_->player.setAudioOutput(&backend_->output);
        if (video) {
            backend_->player.setVideoSink(&backend_->sink);
            QObject::connect(
                &backend_->sink, &QVideoSink::videoFrameChanged, &backend_->context,
                [this](const QVideoFrame& frame) { ShowFrame(frame); }, Qt::QueuedConnection);
        }
        backend_->player.setSource(QUrl::fromLocalFile(QString::fromUtf8(fileName_.c_str())));
        backend_->usable = backend_->player.error() == QMediaPlayer::NoError;
    }
}

void TMediaPlayer::ShowFrame(const QVideoFrame& videoFrame) {
    if (!display_ || !visible_ || !backend_) return;
    const QImage image = videoFrame.toImage();
    if (image.isNull()) return;
    TBitmap frame;
    frame.SetPixelFormat(TPixelFormat::pf24bit);
    SetBitmapImage(frame, image);
    display_->ShowVideoFrame(frame, displayRect_);
}

void TMediaPlayer::Close() {
    if (backend_) backend_->player.stop();
    backend_.reset();
    open_ = false;
    playing_ = false;
    length_ = 0;
    startPosition_ = 0;
}

void TMediaPlayer::Play() {
    if (!open_) throw EMCIDeviceError("The device is not open");
    if (Audible()) {
        backend_->player.play();
        return;
    }
    if (startPosition_ >= length_) startPosition_ = 0;
    startTick_ = Clock().TickCount64();
    playing_ = true;
}

void TMediaPlayer::Stop() {
    if (Audible()) {
        backend_->player.pause();
        return;
    }
    startPosition_ = Position();
    playing_ = false;
}

int64_t TMediaPlayer::Length() const {
    if (Audible() && backend_->player.duration() > 0) return backend_->player.duration();
    return open_ ? length_ : 0;
}

int64_t TMediaPlayer::Position() const {
    if (!open_) return 0;
    if (Audible()) return backend_->player.position();
    if (!playing_) return startPosition_;
    return std::min<int64_t>(length_, startPosition_ + int64_t(Clock().TickCount64() - startTick_));
}

TMPModes TMediaPlayer::Mode() const {
    if (!open_) return TMPModes::mpNotReady;
    if (Audible()) {
        switch (backend_->player.playbackState()) {
            case QMediaPlayer::PlayingState: return TMPModes::mpPlaying;
            case QMediaPlayer::PausedState: return TMPModes::mpPaused;
            default: return TMPModes::mpStopped;
        }
    }
    return playing_ && Position() < length_ ? TMPModes::mpPlaying : TMPModes::mpStopped;
}

std::string SystemSoundWave(const std::string& alias) {
    // The program's own sounds: a short tone each, 16-bit mono at 22050 Hz, fading out.
    static const std::map<std::string, std::pair<double, int>> tones = {
        {"MENUCOMMAND", {1320.0, 40}}, {"MENUPOPUP", {990.0, 40}},  {"SYSTEMASTERISK", {880.0, 150}},
        {"SYSTEMDEFAULT", {660.0, 120}}, {"SYSTEMEXCLAMATION", {520.0, 180}}, {"SYSTEMHAND", {330.0, 220}},
        {"SYSTEMQUESTION", {740.0, 150}}};
    auto it = tones.find(UpperCase(alias));
    if (it == tones.end()) return "";
    const uint32_t rate = 22050, samples = rate * uint32_t(it->second.second) / 1000, bytes = samples * 2;
    std::string s = "RIFF";
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) s += char(v >> (8 * i)); };
    auto put16 = [&](uint32_t v) { s += char(v), s += char(v >> 8); };
    put32(36 + bytes);
    s += "WAVEfmt ";
    put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
    s += "data";
    put32(bytes);
    for (uint32_t i = 0; i < samples; ++i) {
        const double fade = 1.0 - double(i) / samples;
        const auto v = int16_t(std::lround(9000.0 * fade * std::sin(2 * 3.14159265358979 * it->second.first * i / rate)));
        put16(uint16_t(v));
    }
    return s;
}

bool PlaySound(const std::string& aliasOrFile) {
    std::string file = aliasOrFile;
    const std::string wave = SystemSoundWave(aliasOrFile);
    if (!wave.empty()) {
        // Written once per run where the player can open it, under a name of this process's
        // own: two programs running at once never write (or clear away) each other's file.
        // The files go when the program ends.
        struct SoundFiles {
            std::map<std::string, std::string> paths;
            ~SoundFiles() {
                for (const auto& [alias, path] : paths) DeleteFile(path);
            }
        };
        static SoundFiles written;
        std::string& path = written.paths[UpperCase(aliasOrFile)];
        if (path.empty() || !FileExists(path)) {
            const std::string p = QDir::tempPath().toStdString() + "/tallibar-sound-" + IntToStr(int64_t(::getpid())) +
                                  "-" + UpperCase(aliasOrFile) + ".wav";
            if (!WriteFileAtomic(p, wave)) return false;
            path = p;
        }
        file = path;
    }
    if (file.empty() || !FileExists(file)) return false;
    static TMediaPlayer* player = new TMediaPlayer();
    try {
        player->SetFileName(file);
        player->Open();
        player->Play();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace fw
