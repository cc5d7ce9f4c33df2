#pragma once
// UTF-8 <-> UTF-16 for strings crossing to the host. Java strings are UTF-16; its "modified UTF-8"
// differs from ours outside the basic plane, so the JNI channel converts through UTF-16 instead.
// Malformed input never fails: each bad sequence becomes U+FFFD.

#include <string>

std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);
