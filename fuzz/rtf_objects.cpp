// Texts from outside with embedded objects: RTF (picture groups of every kind, OLE object
// groups, object streams of pictures, shapes, form controls, OLE boxes and GIF objects) or
// HTML (image and form tags), read with the editor's object classes, painted on screen and
// as printed, and written back as RTF and HTML (picture files into the program folder).
#include <QApplication>
#include <QEvent>
#include <QThreadPool>

#include <cstdint>
#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/widgets/application.h"
#include "fuzz_support.h"
#include "text_painting.h"
#include "richtext/editor/objects/rt_embedded_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // the form controls in texts are window controls: they need the application
    static int argc = 1;
    static char name[] = "fuzz_rtf_objects";
    static char* argv[] = {name, nullptr};
    static QApplication* qt = new QApplication(argc, argv);
    static fw::TApplication* application = fw::EnsureApplication();
    static const bool initialized = (richtext::InitializeEmbeddedObjects(), true);
    (void)qt;
    (void)application;
    (void)initialized;
    // The program's message loop delivers posted events between inputs of the user: deliver
    // them once the input's objects are gone. The controls free their event bridges through
    // deferred deletes, so an input frees what it made (else every input looks like a leak to
    // the fuzzer), and events posted to objects that outlive the input do not pile up (each
    // object destroyed searches the whole queue).
    struct RunPostedEvents {
        ~RunPostedEvents() {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Scaling a large picture runs on Qt's thread pool; its idle threads are ended
            // too, so none is left at exit for the leak checker to stop (its tracer fails on
            // them).
            QThreadPool::globalInstance()->waitForDone();
        }
    } runPostedEvents;
    fuzzsupport::ClearHome();
    richtext::HTMLPicturePrefix = fuzzsupport::ProgramHome() + "pic";
    richtext::HTMLPictureNumber = 1;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool html = !input.empty() && input[0] == '<';
    richtext::TRtRTFTextPaint d;
    try {
        d.LoadFromString(input, html ? "HTML" : "RTF");
    } catch (const fw::Exception&) {
        return 0;
    }
    try {
        fw::TBitmap window;
        fuzzsupport::PaintDownTheText(d, 200, window);
        d.Printing = true;
        d.Repaint();
        d.Printing = false;
    } catch (const fw::Exception&) {
    }
    for (const char* format : {"RTF", "HTML"}) {
        try {
            d.SaveToString(format);
        } catch (const fw::Exception&) {
        }
    }
    return 0;
}
