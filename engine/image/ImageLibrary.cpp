/*
 * Looks up two SDL_image functions by name at run time and calls them through one shared table.
 * Both public functions ask api() for that table first and, when there is none, return its reason
 * without touching the stream or surface.
 */
#include "engine/image/ImageLibrary.h"

#include <SDL.h>
#include <dlfcn.h>

#include <mutex>

namespace engine::image {

namespace {

struct Api {
    SDL_Surface* (*loadJpg)(SDL_RWops*) = nullptr;
    int (*savePng)(SDL_Surface*, const char*) = nullptr;
};

// The library stays open for the rest of the process once found.
const Api* api(std::string& why) {
    static std::once_flag once;
    static Api table;
    static bool ok = false;
    static std::string failure;
    // Runs once for the whole process and remembers failure as well as success: a library that
    // could not be opened is not tried again, and each later call gets the same reason.
    std::call_once(once, [] {
        void* lib = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            failure = e ? e : "cannot open libSDL2_image-2.0.so.0";
            return;
        }
        table.loadJpg = reinterpret_cast<decltype(table.loadJpg)>(dlsym(lib, "IMG_LoadJPG_RW"));
        table.savePng = reinterpret_cast<decltype(table.savePng)>(dlsym(lib, "IMG_SavePNG"));
        // Both functions must be found; if either is missing, JPEG reading and PNG writing are
        // both refused.
        ok = table.loadJpg && table.savePng;
        if (!ok) failure = "libSDL2_image-2.0.so.0 lacks IMG_LoadJPG_RW or IMG_SavePNG";
    });
    if (!ok) why = failure;
    return ok ? &table : nullptr;
}

}  // namespace

SDL_Surface* loadJpeg(SDL_RWops* rw, std::string& why) {
    const Api* a = api(why);
    if (!a) return nullptr;
    SDL_Surface* s = a->loadJpg(rw);
    if (!s) why = SDL_GetError();  // SDL_image reports through SDL's error
    return s;
}

bool savePng(SDL_Surface* surface, const std::string& path, std::string& why) {
    const Api* a = api(why);
    if (!a) return false;
    if (a->savePng(surface, path.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

}  // namespace engine::image
