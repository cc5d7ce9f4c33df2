#pragma once
// The published MD5 digest of a byte string as 32 lower-case hexadecimal digits, through OpenSSL's
// EVP digests. The second ad feed signs its requests with it.

#include <string>
#include <string_view>

// Empty when the digest cannot be computed (OpenSSL without MD5); callers then send no request.
std::string md5Hex(std::string_view bytes);
