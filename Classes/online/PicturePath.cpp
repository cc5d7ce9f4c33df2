/*
 * Turns a picture's web address into a relative file path, or into nothing when any part falls
 * outside a narrow set of names. picturePathForUrl strips scheme and fragment, hostFolder turns
 * the authority into one folder name, and segmentName decodes and checks each path part. No file
 * is touched, and the same address gives the same path each time, so storing, finding and removing
 * a picture agree.
 */
#include "online/PicturePath.h"

namespace promo {

namespace {

// Measured on the whole address, including scheme and fragment.
constexpr size_t kMaxUrlLength = 1024;
constexpr size_t kMaxSegmentLength = 128;
constexpr size_t kMaxSegments = 16;

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Returns -1 for a character that is no hex digit, so callers test the sign before using the
// value.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Converts ASCII letters only, independent of the locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is lowered, so the prefix has to be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// "Host.Example:8801" -> "host.example_8801"; "[::1]:80" -> "ipv6_--1_80".
std::optional<std::string> hostFolder(std::string_view authority) {
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string folder;
    std::string_view rest;
    if (authority.front() == '[') {
        size_t close = authority.find(']');
        // An opening bracket without its partner, or with nothing between the two, is refused.
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        folder = "ipv6_";
        for (char c : authority.substr(1, close - 1)) {
            if (c == ':') {
                folder += '-';
            } else if (hexValue(c) >= 0) {
                folder += lower(c);
            } else {
                return std::nullopt;
            }
        }
        rest = authority.substr(close + 1);
    } else {
        size_t colon = authority.find(':');
        std::string_view host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
        // Labels of letters, digits and '-', joined by single dots.
        bool labelStart = true;
        for (char c : host) {
            if (c == '.') {
                // A dot where a label should begin means an empty label, as in ".a" or "a..b".
                if (labelStart) return std::nullopt;
                labelStart = true;
            } else if (isAlnum(c) || c == '-') {
                labelStart = false;
            } else {
                return std::nullopt;
            }
            folder += lower(c);
        }
        // Catches what the loop cannot: an empty host, as in ":80", and a trailing dot, as in
        // "a.".
        if (folder.empty() || labelStart) return std::nullopt;
    }
    if (!rest.empty()) {
        // At most six characters, the colon and five digits. The number itself is not
        // range-checked, so ":99999" passes.
        if (rest.front() != ':' || rest.size() == 1 || rest.size() > 6) return std::nullopt;
        for (char c : rest.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        folder += '_';
        folder += rest.substr(1);
    }
    return folder;
}

// One path segment with its escapes decoded, or none when it is not a plain file or folder name.
std::optional<std::string> segmentName(std::string_view raw) {
    std::string name;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '%') {
            // Both digits must be present: in "ab%4" the sign is at 2 and the size is 4, so it is
            // refused.
            if (i + 2 >= raw.size()) return std::nullopt;
            int hi = hexValue(raw[i + 1]), lo = hexValue(raw[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        // Tested after decoding, so an escaped separator such as "%2F" is refused just like other
        // characters outside the set.
        if (!(isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+')) return std::nullopt;
        name += c;
    }
    // "." and ".." step out of the folder; other all-dot names are refused alike, as some file systems
    // trim trailing dots.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos || name.size() > kMaxSegmentLength)
        return std::nullopt;
    return name;
}

}  // namespace

std::optional<std::string> picturePathForUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return std::nullopt;
    size_t schemeEnd;
    if (startsWithNoCase(url, "http://")) {
        schemeEnd = 7;
    } else if (startsWithNoCase(url, "https://")) {
        schemeEnd = 8;
    } else {
        return std::nullopt;
    }
    url.remove_prefix(schemeEnd);
    // The fragment never reaches the server, so it does not name another picture.
    url = url.substr(0, url.find('#'));
    // Refused because the path would not carry the query, and addresses differing only there would
    // share a file. A question mark inside the fragment is already gone.
    if (url.find('?') != std::string_view::npos) return std::nullopt;

    size_t slash = url.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::optional<std::string> host = hostFolder(url.substr(0, slash));
    if (!host) return std::nullopt;

    std::string path = std::string(kPictureFolder) + "/" + *host;
    std::string_view rest = url.substr(slash + 1);
    size_t segments = 0;
    while (true) {
        size_t next = rest.find('/');
        std::optional<std::string> name = segmentName(rest.substr(0, next));
        // An empty part gives no name, so "a//b" and a trailing slash are refused, as is a
        // seventeenth part.
        if (!name || ++segments > kMaxSegments) return std::nullopt;
        path += '/';
        path += *name;
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
    return path;
}

}  // namespace promo
