/*
 * Checks the game's assets as data: pictures, atlases, particle files, bitmap fonts, sounds and
 * shader sources. Paths come from manifest() or are spelled out in a test; find() resolves them,
 * and the file is then decoded or parsed and held against the names, sizes and ranges expected of
 * it. References are followed too, from an atlas, emitter or font to its texture and from a
 * movement to its atlas frames. The tests share only the SDL_image set-up, so they can run singly
 * or in any order. ASSERT guards values that later lines depend on, while EXPECT records a failure
 * and goes on, so one run can report several bad files.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/support/AssetLookup.h"
#include "engine/audio/Mp3Stream.h"
#include "engine/storage/JsonParse.h"

using namespace assetcheck;

namespace {

// SDL_image for the whole program.
class Media : public ::testing::Environment {
  public:
    void SetUp() override { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
    void TearDown() override {
        // SDL_image goes down before SDL, which it is built on.
        IMG_Quit();
        SDL_Quit();
    }
};

// The pointer exists only so that registration happens during static initialisation, before
// RUN_ALL_TESTS, which then calls SetUp ahead of the first test. GoogleTest owns the object and
// deletes it, so nothing here may.
const auto* const media = ::testing::AddGlobalTestEnvironment(new Media);

// Keeps manifest order. The extension includes its dot and is compared exactly, so ".png" does not
// pick up ".PNG".
std::vector<std::string> manifestWith(const std::string& ext) {
    std::vector<std::string> out;
    for (const std::string& p : manifest()) {
        if (fs::path(p).extension() == ext) {
            out.push_back(p);
        }
    }
    return out;
}

// Ends in a slash so that a sibling's name can be appended directly: "play/unit.plist" gives
// "play/", and a file at the root gives an empty string.
std::string folderOf(const std::string& rel) {
    std::string dir = fs::path(rel).parent_path().generic_string();
    return dir.empty() ? "" : dir + "/";
}

// A frame's rectangle in the texture, in pixels; x and y are its smallest coordinates.
struct Frame {
    int x, y, w, h;
};

// Checks an atlas plist against its texture and returns its frames (empty on failure).
std::map<std::string, Frame> checkAtlas(const std::string& rel) {
    std::map<std::string, Frame> out;
    auto path = find(rel);
    if (!path) {
        // ASSERT macros return void and cannot be used in a function with a result, so failures
        // here are added by hand and an empty map is returned. Callers then fail on their first
        // frame lookup.
        ADD_FAILURE() << rel << " is missing";
        return out;
    }
    Plist pl = readPlist(*path);
    const Plist* frames = pl.get("frames");
    const Plist* meta = pl.get("metadata");
    if (!frames || !meta || !meta->get("textureFileName")) {
        ADD_FAILURE() << rel << " lacks frames or metadata.textureFileName";
        return out;
    }
    // The texture name is relative to the plist's own folder, not to the asset root.
    std::string texRel = folderOf(rel) + meta->get("textureFileName")->str;
    auto tex = find(texRel);
    auto pic = tex ? decode(*tex) : std::nullopt;
    if (!pic) {
        ADD_FAILURE() << rel << ": texture " << texRel << " is missing or does not decode";
        return out;
    }
    // A missing size reads as -1, which no decoded picture can match, so leaving the entry out
    // fails like a wrong number does.
    EXPECT_EQ(meta->get("width") ? meta->get("width")->number : -1, pic->w) << rel;
    EXPECT_EQ(meta->get("height") ? meta->get("height")->number : -1, pic->h) << rel;
    EXPECT_FALSE(frames->dict.empty()) << rel;
    for (const auto& [name, f] : frames->dict) {
        Frame fr{};
        // Fields and keys run in parallel: entry i of one belongs to entry i of the other, so both
        // lists must change together.
        int* fields[] = {&fr.x, &fr.y, &fr.w, &fr.h};
        const char* keys[] = {"x", "y", "w", "h"};
        for (int i = 0; i < 4; ++i) {
            const Plist* v = f.get(keys[i]);
            if (!v || v->kind != Plist::Kind::Integer) {
                ADD_FAILURE() << rel << ": frame " << name << " lacks integer " << keys[i];
                // Drops the frames already read as well, so a caller never works with part of an
                // atlas.
                return {};
            }
            *fields[i] = static_cast<int>(v->number);
        }
        // The far edges may touch the texture's border: in a 128-pixel-wide texture a 64-wide
        // frame fits at x = 64 but not at 65. A frame outside is reported and still kept, so the
        // remaining frames get checked too.
        EXPECT_TRUE(fr.x >= 0 && fr.y >= 0 && fr.w > 0 && fr.h > 0 && fr.x + fr.w <= pic->w &&
                    fr.y + fr.h <= pic->h)
            << rel << ": frame " << name << " (" << fr.x << "," << fr.y << " " << fr.w << "x" << fr.h
            << ") is not inside the " << pic->w << "x" << pic->h << " texture";
        out[name] = fr;
    }
    return out;
}

}  // namespace

TEST(Pictures, EveryPictureDecodes) {
    std::vector<std::string> pictures = manifestWith(".png");
    for (const std::string& p : manifestWith(".jpg")) {
        pictures.push_back(p);
    }
    // Without this, an empty manifest would let the loop pass with nothing checked.
    ASSERT_FALSE(pictures.empty());
    for (const std::string& p : pictures) {
        auto path = find(p);
        ASSERT_TRUE(path) << p;
        auto pic = decode(*path);
        EXPECT_TRUE(pic && pic->w > 0 && pic->h > 0) << p << " does not decode: " << IMG_GetError();
    }
}

// The board tiles are drawn on a 64-point grid and the hand pointer is cut into two equal frames.
TEST(Pictures, SizesTheScreensRelyOn) {
    auto hand = decode(*find("play/hand.png"));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->w % 2, 0) << "the hand's two frames must split the width evenly";
    auto bg = decode(*find("play/backgroud_ipad.png"));
    ASSERT_TRUE(bg);
    EXPECT_GE(bg->w, 720) << "the background must cover the widest design area";
    EXPECT_GE(bg->h, 1136) << "the background must cover tall phones";
}

// Screens pick "-cn", "-en" or the bare name by language and place them the same way, so the versions of a
// picture must all exist and share one size.
TEST(Pictures, LanguageVersionsComeTogetherInOneSize) {
    std::vector<std::string> listed = manifest();
    // A set for the existence lookups below; the vector keeps the order in which files are
    // reported.
    std::set<std::string> all(listed.begin(), listed.end());
    // Counts the "-en" pictures found.
    int families = 0;
    for (const std::string& p : listed) {
        auto dash = p.rfind("-en.");
        if (dash == std::string::npos) {
            continue;
        }
        ++families;
        // dash is the position of the hyphen, so adding 3 skips "-en" and keeps the dot:
        // "a/b-en.png" splits into stem "a/b" and extension ".png". The versions looked for are
        // then "a/b-cn.png" and "a/b.png".
        std::string ext = p.substr(dash + 3);
        std::string stem = p.substr(0, dash);
        std::vector<std::string> versions = {p};
        for (const std::string& other : {stem + "-cn" + ext, stem + ext}) {
            if (all.count(other)) {
                versions.push_back(other);
            }
        }
        // The "-en" file is already in the list, so a size of 2 means at least one counterpart
        // exists.
        ASSERT_GE(versions.size(), 2u) << p << " has neither a -cn nor a bare version";
        // The "-en" version sets the size that the others are compared with.
        auto first = decode(*find(versions[0]));
        ASSERT_TRUE(first) << versions[0];
        for (size_t i = 1; i < versions.size(); ++i) {
            auto other = decode(*find(versions[i]));
            ASSERT_TRUE(other) << versions[i];
            EXPECT_TRUE(other->w == first->w && other->h == first->h)
                << versions[i] << " is " << other->w << "x" << other->h << ", " << versions[0] << " is "
                << first->w << "x" << first->h;
        }
    }
    // The loop above starts from "-en" names and would never visit a "-cn" picture standing alone,
    // so the pairing is checked from this side as well. A bare picture with neither version is
    // left out of both loops.
    for (const std::string& p : listed) {
        auto dash = p.rfind("-cn.");
        if (dash != std::string::npos) {
            EXPECT_TRUE(all.count(p.substr(0, dash) + "-en" + p.substr(dash + 3)))
                << p << " has no -en version";
        }
    }
    // Guards against a change of naming that would leave the loops with nothing to compare.
    EXPECT_GT(families, 10);
}

TEST(Atlases, TileAtlasHoldsEveryTileAndTheMarker) {
    auto frames = checkAtlas("play/unit.plist");
    for (const char* name :
         {"unit_1.png", "unit_2.png", "unit_3.png", "unit_4.png", "unit_5.png", "unit_select.png"}) {
        // If checkAtlas failed, the map is empty and the test stops at the first name, before the
        // iterator is dereferenced.
        auto it = frames.find(name);
        ASSERT_NE(it, frames.end()) << name;
        EXPECT_EQ(it->second.w, 64) << name;
        EXPECT_EQ(it->second.h, 64) << name;
    }
}

TEST(Atlases, RingPulseMovementPlaysFramesOfItsAtlas) {
    auto path = find("particle/XX/XX.ExportJson");
    ASSERT_TRUE(path);
    rapidjson::Document doc;
    std::string why;
    ASSERT_TRUE(engine::parseJson(doc, readFile(*path), why)) << why;
    // RapidJSON's operator[] requires the member to exist, so presence is asserted before any
    // value is read; the same goes for the movement's fields below.
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("name") && doc.HasMember("atlas") &&
                doc.HasMember("movements"));
    EXPECT_STREQ(doc["name"].GetString(), "XX");
    std::string atlas = std::string("particle/XX/") + doc["atlas"].GetString();
    EXPECT_EQ(atlas, "particle/XX/XX0.plist");
    auto frames = checkAtlas(atlas);
    const auto& movements = doc["movements"];
    ASSERT_TRUE(movements.IsArray() && movements.Size() > 0);
    // Only the first movement is examined; later ones may hold anything without failing this test.
    const auto& first = movements[0];
    ASSERT_TRUE(first.HasMember("fps") && first["fps"].IsNumber() && first["fps"].GetDouble() > 0);
    ASSERT_TRUE(first.HasMember("loop") && first["loop"].IsBool());
    ASSERT_TRUE(first.HasMember("frames") && first["frames"].IsArray() && first["frames"].Size() > 0);
    for (const auto& f : first["frames"].GetArray()) {
        EXPECT_TRUE(frames.count(f.GetString())) << f.GetString() << " is not in " << atlas;
    }
    // checkAtlas decodes whichever texture the plist names. This asks for XX0.png by its own name,
    // so it must be there even if the plist points elsewhere.
    auto png = find("particle/XX/XX0.png");
    EXPECT_TRUE(png && decode(*png));
}

TEST(Particles, EveryEmitterIsCompleteAndItsTextureDecodes) {
    // Every key is required, even where the value is zero: an emitter that leaves one out fails
    // with the key's name.
    const char* reals[] = {"duration",           "life",         "lifeVar",        "angle",
                           "angleVar",           "speed",        "speedVar",       "gravityX",
                           "gravityY",           "radialAccel",  "radialAccelVar", "tangentialAccel",
                           "tangentialAccelVar", "startSize",    "startSizeVar",   "endSize",
                           "endSizeVar",         "startSpin",    "startSpinVar",   "endSpin",
                           "endSpinVar",         "positionVarX", "positionVarY"};
    const char* colours[] = {"startColor", "startColorVar", "endColor", "endColorVar"};
    int emitters = 0;
    for (const std::string& rel : manifestWith(".plist")) {
        auto path = find(rel);
        ASSERT_TRUE(path) << rel;
        Plist pl = readPlist(*path);
        ASSERT_EQ(pl.kind, Plist::Kind::Dict) << rel << " is not a property-list dictionary";
        // Atlases and emitters share the .plist extension; the "frames" key tells them apart.
        if (pl.get("frames")) {
            continue;  // an atlas, checked above
        }
        ++emitters;
        const Plist* maxP = pl.get("maxParticles");
        EXPECT_TRUE(maxP && maxP->kind == Plist::Kind::Integer && maxP->number > 0) << rel;
        for (const char* k : reals) {
            EXPECT_TRUE(pl.get(k) && pl.get(k)->isNumber()) << rel << ": " << k;
        }
        // isNumber() above would accept zero or a negative life, so the range has its own check. A
        // missing life reads as 0 and fails here too.
        EXPECT_GT(pl.get("life") ? pl.get("life")->number : 0, 0) << rel;
        for (const char* k : colours) {
            const Plist* c = pl.get(k);
            // Four channels, each a fraction from 0 to 1 rather than a byte from 0 to 255. This is
            // an ASSERT because the loop below reads through c.
            ASSERT_TRUE(c && c->kind == Plist::Kind::Array && c->array.size() == 4) << rel << ": " << k;
            for (const Plist& ch : c->array) {
                EXPECT_TRUE(ch.isNumber() && ch.number >= 0 && ch.number <= 1) << rel << ": " << k;
            }
        }
        const Plist* blend = pl.get("blend");
        EXPECT_TRUE(blend && (blend->str == "normal" || blend->str == "additive")) << rel;
        const Plist* tex = pl.get("texture");
        ASSERT_TRUE(tex && !tex->str.empty()) << rel;
        auto texPath = find(folderOf(rel) + tex->str);
        EXPECT_TRUE(texPath && decode(*texPath))
            << rel << ": texture " << tex->str << " missing or undecodable";
    }
    // An exact count, so adding or removing an emitter file means changing this number too.
    EXPECT_EQ(emitters, 5) << "explode, change_ and three fireworks";
}

// The game tints the burst's start colour per tile; a coloured start would distort every tint.
TEST(Particles, TileBurstStartsWhiteAndFinishes) {
    Plist pl = readPlist(*find("particle/explode.plist"));
    const Plist* start = pl.get("startColor");
    ASSERT_TRUE(start && start->array.size() == 4);
    // Covers all four entries, so the fourth must be near 1 as well as the three before it.
    for (const Plist& ch : start->array) {
        EXPECT_GE(ch.number, 0.9);
    }
    const Plist* duration = pl.get("duration");
    ASSERT_TRUE(duration);
    EXPECT_GT(duration->number, 0) << "a burst that emits forever never removes itself";
}

namespace {

// What the tests need from a text .fnt file. Each entry in chars keeps all the integer fields of
// its line under their own names. The count starts at -1, so a file with no "chars" line cannot
// match even an empty glyph map.
struct FontFile {
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0, count = -1;
    std::map<int, std::string> pageFiles;
    std::map<char32_t, std::map<std::string, int>> chars;
};

// Reads the key=value pairs of one line, split at white space, after dropping the leading tag.
// Only integers are kept: "char id=65 x=10" gives id 65 and x 10. stoi stops at the first
// character that is not part of the number, so "padding=1,2,3,4" is stored as 1.
std::map<std::string, int> fields(const std::string& line) {
    std::map<std::string, int> out;
    std::istringstream in(line);
    std::string tok;
    in >> tok;
    while (in >> tok) {
        auto eq = tok.find('=');
        // Quoted values are left out here; parseFnt takes the page's file name from the raw line
        // instead. For a token ending in "=", tok[eq + 1] is the terminating null, and the stoi
        // below then throws and the pair is dropped.
        if (eq != std::string::npos && tok[eq + 1] != '"') {
            try {
                out[tok.substr(0, eq)] = std::stoi(tok.substr(eq + 1));
            } catch (const std::exception&) {
            }
        }
    }
    return out;
}

// Goes by the tag at the start of each line and ignores tags it does not know. The trailing space
// in each prefix matters: it keeps "char " from matching the "chars" line. Since kv[...] creates
// absent keys, a field missing from a "common" line reads as 0, which the tests' range checks can
// then catch.
FontFile parseFnt(const fs::path& p) {
    FontFile f;
    std::istringstream in(readFile(p));
    std::string line;
    while (std::getline(in, line)) {
        auto kv = fields(line);
        if (line.rfind("common ", 0) == 0) {
            f.lineHeight = kv["lineHeight"], f.base = kv["base"], f.scaleW = kv["scaleW"],
            f.scaleH = kv["scaleH"];
            f.pages = kv["pages"];
        } else if (line.rfind("page ", 0) == 0) {
            // The 6 is the length of file=" with its opening quote. For page id=0 file="a.png", at
            // is 10 and end is 21, so 21 - 10 - 6 = 5 characters are taken from position 16:
            // a.png. Working on the whole line also keeps names that contain spaces.
            auto at = line.find("file=\"");
            auto end = line.find('"', at + 6);
            f.pageFiles[kv["id"]] = line.substr(at + 6, end - at - 6);
        } else if (line.rfind("chars ", 0) == 0) {
            f.count = kv["count"];
        } else if (line.rfind("char ", 0) == 0) {
            // A repeated id replaces the earlier glyph, so the map ends up smaller than the
            // declared count and the parsing test fails.
            f.chars[static_cast<char32_t>(kv["id"])] = kv;
        }
    }
    return f;
}

// Encodes one code point as UTF-8, for the failure messages. The leading byte carries the length
// and the top bits, and each following byte carries six more: U+4E00 becomes E4 B8 80.
std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6)), s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12)), s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18)), s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Gathers the distinct characters of all <string> elements from e onwards. Siblings are handled by
// the loop and children by recursion, so the depth grows with nesting and not with the number of
// entries. Keys are not shown as text and are passed over, as are empty strings, for which
// GetText() is null.
void collectText(const tinyxml2::XMLElement* e, std::set<char32_t>& out) {
    for (; e != nullptr; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == "string" && e->GetText()) {
            for (char32_t c : codepoints(e->GetText())) {
                // Line breaks, tabs and other control characters need no glyph.
                if (c >= 0x20) {
                    out.insert(c);
                }
            }
        }
        collectText(e->FirstChildElement(), out);
    }
}

}  // namespace

TEST(BitmapFonts, EveryFontParsesAndItsGlyphsLieOnDecodedPages) {
    for (const std::string& rel : manifestWith(".fnt")) {
        auto path = find(rel);
        ASSERT_TRUE(path) << rel;
        FontFile f = parseFnt(*path);
        EXPECT_GT(f.lineHeight, 0) << rel;
        EXPECT_TRUE(f.base > 0 && f.base <= f.lineHeight) << rel;
        ASSERT_GT(f.pages, 0) << rel;
        // Pages are stored by id, so two "page" lines with the same id count once and fail here.
        ASSERT_EQ(static_cast<int>(f.pageFiles.size()), f.pages) << rel;
        EXPECT_EQ(f.count, static_cast<int>(f.chars.size())) << rel;
        std::map<int, Picture> pages;
        for (const auto& [id, file] : f.pageFiles) {
            auto page = find(folderOf(rel) + file);
            auto pic = page ? decode(*page) : std::nullopt;
            ASSERT_TRUE(pic) << rel << ": page " << file << " missing or undecodable";
            // Glyph positions are given in a page of scaleW by scaleH, so a picture of another
            // size would not match them.
            EXPECT_EQ(pic->w, f.scaleW) << rel << ": " << file;
            EXPECT_EQ(pic->h, f.scaleH) << rel << ": " << file;
            pages[id] = *pic;
        }
        for (const auto& [id, c] : f.chars) {
            // at() throws when a glyph line lacks the field, which GoogleTest reports as a failure
            // of this test, whereas operator[] would quietly supply 0.
            auto page = pages.find(c.at("page"));
            ASSERT_NE(page, pages.end())
                << rel << ": char " << static_cast<int>(id) << " names a missing page";
            const Picture& pic = page->second;
            // Zero width or height is allowed, as a space has nothing to draw. A glyph at x = 250
            // with width 6 just fits a 256-pixel page.
            EXPECT_TRUE(c.at("x") >= 0 && c.at("y") >= 0 && c.at("x") + c.at("width") <= pic.w &&
                        c.at("y") + c.at("height") <= pic.h)
                << rel << ": char " << static_cast<int>(id) << " lies outside its page";
            EXPECT_GE(c.at("xadvance"), 0) << rel << ": char " << static_cast<int>(id);
        }
    }
}

// Score figures need digits and the signs the screens put between them.
TEST(BitmapFonts, CoverTheCharactersTheirLabelsShow) {
    struct Case {
        const char* font;
        std::string needs;
    };
    std::string ascii;
    // Printable ASCII from the space to '~', 95 characters; 0x7F is the delete control character
    // and stays out.
    for (char c = 0x20; c < 0x7F; ++c) {
        ascii += c;
    }
    const Case cases[] = {
        {"font/shuzi.fnt", "0123456789+-,.x:/"}, {"font/en.fnt", ascii}, {"font/wenzi.fnt", ascii}};
    for (const Case& c : cases) {
        FontFile f = parseFnt(*find(c.font));
        for (char32_t ch : codepoints(c.needs)) {
            EXPECT_TRUE(f.chars.count(ch)) << c.font << " lacks '" << utf8(ch) << "'";
        }
    }
}

// English labels draw with en.fnt, every other bitmap label with wenzi.fnt, whatever the language.
TEST(BitmapFonts, TextFontsCoverTheLanguageFiles) {
    struct Case {
        const char* font;
        std::string onlyFile;  // empty: every language file
    };
    const Case cases[] = {{"font/wenzi.fnt", ""}, {"font/en.fnt", "en-new.xml"}};
    // Counts files over both fonts, so en-new.xml counts twice; only whether the total is zero
    // matters.
    int files = 0;
    for (const Case& c : cases) {
        FontFile f = parseFnt(*find(c.font));
        std::string lacking;
        // directory_iterator throws on a folder that does not exist, so its absence is checked
        // first and ends in the skip below.
        if (!fs::is_directory(sourceAssets() / "local")) {
            continue;
        }
        for (const auto& e : fs::directory_iterator(sourceAssets() / "local")) {
            std::string name = e.path().filename().string();
            if (e.path().extension() != ".xml" || (!c.onlyFile.empty() && name != c.onlyFile)) {
                continue;
            }
            ++files;
            tinyxml2::XMLDocument doc;
            ASSERT_EQ(doc.LoadFile(e.path().string().c_str()), tinyxml2::XML_SUCCESS) << e.path();
            std::set<char32_t> used;
            collectText(doc.RootElement(), used);
            for (char32_t ch : used) {
                if (!f.chars.count(ch)) {
                    // Gaps are collected over all files of a font and reported once, each with the
                    // file that uses the character. The message is cut to 600 bytes because a font
                    // short of a whole script could list thousands.
                    lacking += " " + name + ":'" + utf8(ch) + "'";
                }
            }
        }
        EXPECT_TRUE(lacking.empty()) << "re-run tools/make_assets; " << c.font << " lacks"
                                     << lacking.substr(0, 600);
    }
    // With no file read the loops prove nothing, so the test is marked as skipped instead of
    // passed.
    if (files == 0) {
        GTEST_SKIP() << "no language files in assets/local/ yet";
    }
}

TEST(Sounds, EverySoundDecodesToAShortEffect) {
    std::vector<std::string> sounds = manifestWith(".mp3");
    ASSERT_FALSE(sounds.empty());
    for (const std::string& rel : sounds) {
        auto path = find(rel);
        ASSERT_TRUE(path) << rel;
        // the decoder would also take a WAV or OGG under an .mp3 name; the Android side would not
        std::string head = readFile(*path).substr(0, 3);
        // Accepts an ID3 tag or a bare MPEG frame, whose header opens with eleven set bits: all of
        // the first byte and the top three of the second. FF FB passes, since FB & E0 is E0; a
        // WAV's "RIFF" does not. The casts are needed where char is signed, as the byte FF would
        // otherwise compare as -1.
        bool mp3 = head == "ID3" || (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
                                     (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0);
        EXPECT_TRUE(mp3) << rel << " is not an MP3 stream";
        std::string bytes = readFile(*path);
        engine::audio::DecodedAudio decoded;
        std::string error;
        ASSERT_TRUE(engine::audio::decodeMp3({bytes.begin(), bytes.end()}, decoded, error)) << rel << ": " << error;
        // Frames, not samples, are divided by the rate, so stereo does not count double. At 44100
        // Hz the limits below are 1323 and 132300 frames, both excluded.
        double seconds = static_cast<double>(decoded.frames()) / decoded.rate;
        EXPECT_GT(seconds, 0.03) << rel;
        EXPECT_LT(seconds, 3.0) << rel << " is too long for an effect";
    }
}

// The effect classes set these uniforms by name; a renamed uniform silently stops working.
TEST(Shaders, DeclareTheUniformsTheEffectsSet) {
    const std::map<std::string, std::vector<std::string>> uniforms = {
        {"Shaders/example_Blur.fsh", {"resolution", "blurRadius", "sampleNum"}},
        {"Shaders3D/Normal.frag",
         {"u_normalMap", "u_kBump", "u_lightPosInLocalSpace", "u_contentSize", "u_diffuseL"}},
    };
    for (const auto& [rel, names] : uniforms) {
        auto path = find(rel);
        ASSERT_TRUE(path) << rel;
        std::string src = readFile(*path);
        // A plain text search, so the spelling must match exactly; "void main(void)" would fail.
        EXPECT_NE(src.find("void main()"), std::string::npos) << rel;
        for (const std::string& n : names) {
            // The leading space and the semicolon make the match cover the whole name at the end
            // of a declaration: "uniform float blurRadius;" is found, while a longer name that
            // merely contains it is not. Each uniform therefore needs its own declaration, because
            // in "a, b;" only b would match.
            EXPECT_NE(src.find(" " + n + ";"), std::string::npos) << rel << " does not declare uniform " << n;
        }
    }
}
