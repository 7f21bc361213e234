// Qt 6.4: on Wayland the platform plugin sets EGL up when the first window is shown, only to
// ask whether it may draw the window's decorations (its display asks the client buffer
// integration, which opens and initialises an EGL display). With Mesa that loads the driver and
// the software renderer's LLVM, about 50 MB, in a program that draws with the CPU into shared
// memory and never uses EGL. Qt 6.8 no longer asks: it draws decorations unless an integration
// someone has set up says it cannot.
//
// So where Qt 6.4 runs, the program answers that set-up itself. The executable exports its own
// eglGetPlatformDisplay, eglInitialize, eglQueryString and eglTerminate, which the dynamic
// linker gives the plugin in place of libEGL's: a Wayland display is one of the program's own,
// which initialises at once and offers no extensions, and Qt draws the decorations as it does
// on later versions. Nothing in the program asks EGL for a surface or a context; should anything
// ever do, libEGL refuses the program's display (EGL_BAD_DISPLAY) and Qt goes without OpenGL.
// Every other display, and every call on another Qt, goes on to libEGL. Linux only; part of the
// program, not of its tests.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include "platform/qt/controls/qt_version.h"

namespace {

// The display the program gives for Wayland: its address is all that matters.
char unasked_display;

EGLDisplay own_display() {
    return &unasked_display;
}

bool answered_here() {
    static const bool qt_asks_only_for_decorations = running_qt6_minor_between(4, 4);
    return qt_asks_only_for_decorations;
}

template <class Function>
Function lib_egl(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" EGLDisplay eglGetPlatformDisplay(EGLenum platform, void* native_display,
                                            const EGLAttrib* attrib_list) {
    if (platform == EGL_PLATFORM_WAYLAND_KHR && answered_here()) return own_display();
    static const auto next = lib_egl<decltype(&eglGetPlatformDisplay)>("eglGetPlatformDisplay");
    return next != nullptr ? next(platform, native_display, attrib_list) : EGL_NO_DISPLAY;
}

extern "C" EGLBoolean eglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor) {
    if (dpy == own_display()) {
        if (major != nullptr) *major = 1;
        if (minor != nullptr) *minor = 5;
        return EGL_TRUE;
    }
    static const auto next = lib_egl<decltype(&eglInitialize)>("eglInitialize");
    return next != nullptr ? next(dpy, major, minor) : EGL_FALSE;
}

extern "C" const char* eglQueryString(EGLDisplay dpy, EGLint name) {
    if (dpy == own_display()) {
        switch (name) {
            case EGL_VERSION:
                return "1.5";
            case EGL_VENDOR:
                return "none: the program draws with the CPU";
            case EGL_CLIENT_APIS:
            case EGL_EXTENSIONS:
                return "";
            default:
                return nullptr;
        }
    }
    static const auto next = lib_egl<decltype(&eglQueryString)>("eglQueryString");
    return next != nullptr ? next(dpy, name) : nullptr;
}

extern "C" EGLBoolean eglTerminate(EGLDisplay dpy) {
    if (dpy == own_display()) return EGL_TRUE;
    static const auto next = lib_egl<decltype(&eglTerminate)>("eglTerminate");
    return next != nullptr ? next(dpy) : EGL_FALSE;
}
