/*
 * Checks how a picture URL turns into a relative file path below "recommend-images", or into
 * nullopt when it is refused. Both tests are tables over one function without shared state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "online/PicturePath.h"

namespace {

TEST(PicturePath, PlainUrlsMapUnderTheImagesFolder) {
    // The host is lower-cased but the path keeps its case, a fragment is dropped, and %41 is
    // decoded to A. Colons in an IPv6 address become dashes, so [::1]:80 gives "ipv6_--1_80".
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8801/pic/icon1.png", "recommend-images/127.0.0.1_8801/pic/icon1.png"},
        {"https://Cdn.Example.com/a/b/c_d-e~f+g.jpg", "recommend-images/cdn.example.com/a/b/c_d-e~f+g.jpg"},
        {"HTTP://h/x.png#part", "recommend-images/h/x.png"},
        {"http://h/%41bc.png", "recommend-images/h/Abc.png"},
        {"http://[::1]:80/x.png", "recommend-images/ipv6_--1_80/x.png"},
    };
    for (const auto& [url, path] : cases) {
        EXPECT_EQ(promo::picturePathForUrl(url), std::optional<std::string>(path)) << url;
    }
}

TEST(PicturePath, HostileUrlsHaveNoFile) {
    // Escapes count as the characters they stand for, so %2e%2e is refused like "..". Empty
    // segments and queries are refused too.
    const char* cases[] = {
        "http://h/../../etc/passwd",
        "http://h/a/..",
        "http://h/%2e%2e/%2E%2E/x.png",
        "http://h/.%2e/x.png",
        "http://h/a%2fb.png",
        "http://h/a\\..\\..\\x.png",
        "http://h/a%5cb.png",
        "http://h/a%00.png",
        "http://h//etc/passwd",
        "http://h/a//b.png",
        "http://h/./x.png",
        "http://h/.../x.png",
        "http://h/",
        "http://h",
        "http://../x.png",
        "http://h..x/x.png",
        "http://.h/x.png",
        "http://user@h/x.png",
        "http://h:80x/x.png",
        "http://h/x.png?v=2",
        "http://h/%zz.png",
        "http://h/x%2",
        "/etc/passwd",
        "file:///etc/passwd",
        "ftp://h/x.png",
        "",
        "C:\\x.png",
    };
    for (const char* url : cases) EXPECT_EQ(promo::picturePathForUrl(url), std::nullopt) << url;
    // Plain characters are not enough: an overlong name and a path of 20 folders are refused as
    // well.
    EXPECT_EQ(promo::picturePathForUrl("http://h/" + std::string(2000, 'a')), std::nullopt);
    std::string deep = "http://h";
    for (int i = 0; i < 20; ++i) deep += "/d";
    EXPECT_EQ(promo::picturePathForUrl(deep), std::nullopt);
}

}  // namespace
