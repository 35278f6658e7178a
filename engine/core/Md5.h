// MD5 digests of text, for identities such as a save's unique id (not for security).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The 16-byte digest of the bytes; nothing if the crypto library offers no MD5 (a FIPS-only build).
std::optional<std::array<uint8_t, 16>> Md5Digest(std::string_view data);

// The digest as 32 upper-case hexadecimal digits ("D41D8CD98F00B204E9800998ECF8427E" for ""); empty
// when no MD5 is available.
std::string Md5Hex(std::string_view data);

}  // namespace vk
