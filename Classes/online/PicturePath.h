#pragma once
// Where the picture of a URL is kept: "recommend-images/<host>/<path>" under the writable directory. The URL
// comes from a server answer, so the mapping is strict: only http and https, a plain host name (or
// address) with an optional port, and path segments made of letters, digits and "-._~+" once their
// percent escapes are decoded; "." and ".." segments, backslashes, empty segments, queries, user
// names and anything longer than the limits below are refused. A refused URL has no picture file.

#include <optional>
#include <string>
#include <string_view>

namespace promo {

// The folder under the writable directory that holds every picture. Not "images": each ad-feed answer
// taken removes that folder, and with it the pictures would be fetched again or vanish while shown.
inline constexpr const char* kPictureFolder = "recommend-images";
// Where earlier versions kept the pictures; the 30-day clean-up removes it along with kPictureFolder.
inline constexpr const char* kOldPictureFolder = "images";

// The picture's file relative to the writable directory (under kPictureFolder, the host folder first),
// or none.
std::optional<std::string> picturePathForUrl(std::string_view url);

}  // namespace promo
