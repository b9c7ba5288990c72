#pragma once
// The media player component: opens an audio or video file, plays and stops it, and reports
// its length, position and mode. Playing goes through Qt Multimedia; a video shows its frames
// in the display it is linked to. Where the machine has no audio output, a WAV file still
// opens, knows its length (from the file's own header) and plays "silently": the position
// follows the tick clock and the play ends when the length has passed, so programs and tests
// see the same course of events everywhere.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/component.h"
#include "framework/graphics/geometry.h"

class QVideoFrame;

namespace fw {

class TBitmap;

// A window video shows in: the player hands it every frame with the rectangle of its client
// area the frame fills.
class TVideoDisplay {
public:
    virtual ~TVideoDisplay() = default;
    virtual void ShowVideoFrame(const TBitmap& frame, const TRect& rect) = 0;
};

enum class TMPModes : uint8_t { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

// The length of a RIFF WAVE file in milliseconds, or -1 when the bytes are not one.
int64_t WaveLengthMs(const std::string& bytes);

class TMediaPlayer : public TComponent {
public:
    explicit TMediaPlayer(TComponent* AOwner = nullptr);
    ~TMediaPlayer() override;
    std::string ClassName() const override { return "TMediaPlayer"; }

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    // Opens FileName; raises EMCIDeviceError "The specified file cannot be opened" when the
    // file cannot be read.
    void Open();
    void Close();
    void Play();
    void Stop();
    // Milliseconds; 0 when nothing is open or the length is not known.
    int64_t Length() const;
    int64_t Position() const;
    TMPModes Mode() const;
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    // Where video shows: a window (not owned) and the rectangle in it.
    TVideoDisplay* Display() const { return display_; }
    void SetDisplay(TVideoDisplay* window) { display_ = window; }
    const TRect& DisplayRect() const { return displayRect_; }
    void SetDisplayRect(const TRect& r) { displayRect_ = r; }
    // Whether Qt Multimedia plays the file (a sound comes out, or a video shows); false:
    // playing silently on the clock.
    bool Audible() const;

    std::function<void(TPersistent* Sender)> OnNotify;

    struct Backend;

private:
    // Shows a decoded frame in the display.
    void ShowFrame(const QVideoFrame& frame);
    std::string fileName_;
    bool open_ = false;
    bool visible_ = true;
    TVideoDisplay* display_ = nullptr;
    TRect displayRect_;
    int64_t length_ = 0;
    uint64_t startTick_ = 0;
    int64_t startPosition_ = 0;
    bool playing_ = false;
    std::unique_ptr<Backend> backend_;
};

FW_DECLARE_EXCEPTION(EMCIDeviceError, Exception)

// Plays a sound without waiting: a system sound alias ("MenuCommand", "SystemAsterisk"...),
// which names a WAV the program carries, else a WAV file. False when it is neither (or cannot
// be read). Without an audio device the sound plays silently and the answer is true.
bool PlaySound(const std::string& aliasOrFile);
// The WAV of a system sound alias (made here: short tones), or empty for an unknown alias.
std::string SystemSoundWave(const std::string& alias);

}  // namespace fw
