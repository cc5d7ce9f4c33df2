/*
 * Opens an offscreen EGL display and GLES 2 context on first demand and lends the context to
 * callers for the lifetime of a Scope. The outermost Scope goes through ensure() and
 * makeCurrent(), and its destructor releases the context again; inner ones only move depth_, so
 * nested GL code does not switch contexts. The display stays initialised once opened, while
 * recreate() can replace the context, on request or when makeCurrent() finds it lost. generation_
 * rises with each new context, so holders of GL names can tell whether theirs are still alive.
 */
#include "engine/shader/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/SdlGlPause.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Matches whole names in a space-separated list, because strstr alone also hits inside longer
// names. Looking for "AB" in "XAB AB", the first hit follows an X and is passed over; the second
// follows a space and ends the string, so it counts. A null list, which eglQueryString returns on
// failure, means no extension.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

EGLDisplay openDisplay() {
    // The surfaceless platform needs no window system: it works headless, under a desktop and in CI.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

GLContext& GLContext::getInstance() {
    // Never destroyed: programs and textures released during static destruction may still reach it.
    static GLContext* instance = new GLContext();
    return *instance;
}

bool GLContext::isAvailable() {
    Scope scope;
    return scope.ok();
}

bool GLContext::ensure() {
    if (context_) return true;
    if (unavailable_) return false;
    if (create()) return true;
    // The failure is remembered, so later calls return at once instead of going through EGL and
    // logging again for each shaded draw.
    unavailable_ = true;
    log("shader: no EGL display or GLES 2 context (%s); sprites draw unshaded", failure_.c_str());
    return false;
}

bool GLContext::create() {
    // eglGetError() reports on the most recent EGL call only, so fail() has to run before any
    // clean-up call.
    auto fail = [this](const char* step) {
        char text[96];
        std::snprintf(text, sizeof text, "%s failed, EGL error 0x%x", step, unsigned(eglGetError()));
        failure_ = text;
        return false;
    };
    // The display outlives the contexts: after recreate() only the steps from the config onwards
    // run again.
    if (!displayInitialised_) {
        EGLDisplay d = openDisplay();
        if (d == EGL_NO_DISPLAY) return fail("eglGetDisplay");
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) return fail("eglInitialize");
        display_ = d;
        displayInitialised_ = true;
    }
    EGLDisplay d = static_cast<EGLDisplay>(display_);
    const bool surfaceless = hasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // A surface mask of 0 demands no kind of surface. Leaving the attribute out would demand
    // window support, EGL's default, which a headless display may not offer.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                    surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1) return fail("eglChooseConfig");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI");
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttribs);
    if (c == EGL_NO_CONTEXT) return fail("eglCreateContext");
    EGLSurface s = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        s = eglCreatePbufferSurface(d, config, pbufferAttribs);
        if (s == EGL_NO_SURFACE) {
            fail("eglCreatePbufferSurface");
            eglDestroyContext(d, c);
            return false;
        }
    }
    // The members are set before the first eglMakeCurrent so that destroy() can clean up if it
    // fails. generation_ starts at 0 and rises here, so no live context has generation 0.
    config_ = config;
    context_ = c;
    surface_ = s;
    ++generation_;
    SdlGlPause pause;
    if (eglMakeCurrent(d, s, s, c)) {
        description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + " (" +
                       reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ")";
        // The context was bound only to read its description; create() leaves nothing current and
        // its callers bind it themselves.
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        return true;
    }
    fail("eglMakeCurrent");
    destroy();
    return false;
}

void GLContext::destroy() {
    EGLDisplay d = static_cast<EGLDisplay>(display_);
    if (context_) {
        // EGL puts off destroying a context or surface that is still current, so it is unbound
        // first.
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
        eglDestroyContext(d, static_cast<EGLContext>(context_));
    }
    context_ = surface_ = config_ = nullptr;
    description_.clear();
}

bool GLContext::makeCurrent() {
    EGLDisplay d = static_cast<EGLDisplay>(display_);
    auto s = static_cast<EGLSurface>(surface_);
    if (eglMakeCurrent(d, s, s, static_cast<EGLContext>(context_))) return true;
    if (eglGetError() != EGL_CONTEXT_LOST) return false;
    // The driver dropped the context (power event): make a new one and let the effects rebuild.
    log("shader: the GL context was lost; making a new one");
    // Scope raises depth_ only after makeCurrent(), so at depth 0 recreate() does not bind the new
    // context; the last line here does, with the surface read again.
    if (!recreate()) return false;
    s = static_cast<EGLSurface>(surface_);
    return eglMakeCurrent(d, s, s, static_cast<EGLContext>(context_));
}

void GLContext::release() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool GLContext::recreate() {
    SdlGlPause pause;  // EGL calls need SDL's context off the thread (a no-op inside a Scope)
    if (depth_ > 0) release();
    destroy();
    unavailable_ = false;
    bool made = ensure();
    // Code inside an open Scope relies on a current context, so the new one is bound before the
    // listeners hear of it.
    if (made && depth_ > 0) makeCurrent();
    if (made) {
        if (Director* director = Director::peekInstance())
            director->getEventDispatcher()->dispatchCustomEvent(kEventRendererRecreated);
    }
    return made;
}

GLContext::Scope::Scope() {
    GLContext& c = getInstance();
    if (c.depth_ > 0) {
        ok_ = c.context_ != nullptr;
        ++c.depth_;
        return;
    }
    if (!c.ensure()) return;
    sdlPause_.emplace();
    ok_ = c.makeCurrent();
    ++c.depth_;
}

GLContext::Scope::~Scope() {
    GLContext& c = getInstance();
    // A Scope that got no context from ensure() was not counted and has nothing to undo.
    if (c.depth_ == 0) return;
    // The Scope that brings the depth to 0 is the one that filled sdlPause_. Our context goes
    // first, then the pause ends. context_ is null here if a recreate() inside the Scope failed.
    if (--c.depth_ == 0) {
        if (c.context_) c.release();
        sdlPause_.reset();
    }
}

}  // namespace engine
