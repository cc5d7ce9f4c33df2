// contact_sheet: renders every screen in every shipped language at a portrait phone, a small portrait
// phone and a landscape window, one PNG per language: a row per screen, a column per window size.
//
//   contact_sheet [OUT_DIR] [--shots DIR] [--lang CODE]
//
// OUT_DIR defaults to docs/screens of the source tree; --shots also keeps every full-size picture.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScreenCatalog.h"
#include "engine/base/Log.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace {

// Parses the options, sets up a headless engine, then for each chosen language paints one sheet
// surface and saves it. For each cell a fresh catalog::Shot opens the screen, the shared Director
// draws it into a full-size picture, and that picture is scaled into the sheet. The Shot has to
// outlive the drawing, because the Director reached through getInstance() holds what it opened. A
// failed screen or an unwritten sheet adds to one failure count, which decides the exit code,
// while the rest of the run goes on.
constexpr int kCellHeight = 300;
constexpr int kGap = 8;
const SDL_Color kSheetColour{40, 40, 48, 255};

// Scales the window's width by the same factor as its height, so each column keeps its window's
// proportions. Adding 0.5 before the cast rounds to the nearest pixel: a 1280x720 window gives
// 533.3, hence 533.
int cellWidth(engine::Size frame) { return int(frame.width * kCellHeight / frame.height + 0.5f); }

// Hyphens in the language code become underscores, so "pt-BR" is saved as pt_BR.png. The full-size
// pictures below keep the hyphen.
std::string fileName(const std::string& language) {
    std::string name = language;
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name + ".png";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = std::filesystem::path(TILEFALL_SOURCE_DIR) / "docs" / "screens";
    std::string shotsDir, onlyLanguage;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--shots" && i + 1 < argc) {
            shotsDir = argv[++i];
        } else if (arg == "--lang" && i + 1 < argc) {
            onlyLanguage = argv[++i];
        } else {
            // Anything not taken as an option with its value is the output directory; if several
            // are given, the last one wins.
            out = arg;
        }
    }
    // Engine log messages are dropped, so the tool's own lines are not buried among them.
    engine::setLogSink([](const std::string&) {});
    engine::RunnerOptions options;
    options.headless = true;
    engine::DesktopLoop::configure(options, "", TILEFALL_SOURCE_DIR);
    // The build's derived assets (fonts, atlases) first, then the committed ones.
    engine::FileUtils::getInstance()->setSearchPaths(
        {std::string(TILEFALL_BINARY_DIR) + "/assets/", std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    std::error_code ec;
    // With an error code passed in, a failure here does not throw; an unusable directory shows up
    // when the sheet is saved.
    std::filesystem::create_directories(out, ec);
    if (!shotsDir.empty()) std::filesystem::create_directories(shotsDir, ec);

    const auto& sizes = catalog::frameSizes();
    const auto& screens = catalog::screenNames();
    // Each cell is followed by a gap and one more gap leads, so the cells have a margin on every
    // side. With 17 screens the height is 8 + 17 * 308 = 5244 pixels.
    int sheetW = kGap;
    for (engine::Size s : sizes) sheetW += cellWidth(s) + kGap;
    const int sheetH = kGap + int(screens.size()) * (kCellHeight + kGap);

    int failures = 0;
    for (const std::string& language : catalog::languages()) {
        if (!onlyLanguage.empty() && language != onlyLanguage) continue;
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(sheet, nullptr,
                     SDL_MapRGBA(sheet->format, kSheetColour.r, kSheetColour.g, kSheetColour.b, 255));
        for (size_t row = 0; row < screens.size(); ++row) {
            int x = kGap;
            for (engine::Size frame : sizes) {
                catalog::Shot shot;
                SDL_Rect cell{x, kGap + int(row) * (kCellHeight + kGap), cellWidth(frame), kCellHeight};
                // Moves on before the screen is opened, so a failed one leaves its cell in the
                // sheet's background colour and later columns stay aligned.
                x += cell.w + kGap;
                if (!shot.open(language, frame, screens[row])) {
                    std::fprintf(stderr, "contact_sheet: %s %gx%g: %s\n", language.c_str(), frame.width,
                                 frame.height, shot.error().c_str());
                    ++failures;
                    continue;
                }
                SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, int(frame.width), int(frame.height),
                                                                      32, SDL_PIXELFORMAT_ARGB8888);
                {
                    // The inner block destroys the renderer before the surface it draws on is
                    // freed below.
                    auto renderer = engine::SdlRenderer::createForSurface(picture);
                    engine::Director* director = engine::Director::getInstance();
                    // Read after open() for each shot, since the window size differs from column
                    // to column.
                    renderer->setDesignToFrame(director->getDesignToFrameTransform());
                    renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
                    director->drawScene(*renderer);
                    renderer->endFrame();
                    if (!shotsDir.empty()) {
                        std::string name = shotsDir + "/" + language + "-" + screens[row] + "-" +
                                           std::to_string(int(frame.width)) + "x" +
                                           std::to_string(int(frame.height)) + ".png";
                        renderer->savePNG(name);
                    }
                }
                SDL_BlitScaled(picture, nullptr, sheet, &cell);
                SDL_FreeSurface(picture);
            }
        }
        std::string path = (out / fileName(language)).string();
        if (IMG_SavePNG(sheet, path.c_str()) != 0) {
            std::fprintf(stderr, "contact_sheet: cannot write %s\n", path.c_str());
            ++failures;
        } else {
            std::printf("contact_sheet: wrote %s\n", path.c_str());
        }
        SDL_FreeSurface(sheet);
    }
    SDL_Quit();
    // A sheet with blank cells is still written, but the run then reports failure to the calling
    // script.
    return failures == 0 ? 0 : 1;
}
