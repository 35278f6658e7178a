// MD5 through OpenSSL's EVP interface.
#include "engine/core/Md5.h"

#include <openssl/evp.h>

namespace vk {

// Hashes bytes through OpenSSL and spells the result in hexadecimal. Md5Digest does the hashing,
// and Md5Hex builds on it, passing a failure on as an empty string.
std::optional<std::array<uint8_t, 16>> Md5Digest(std::string_view data) {
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    if (!md) return std::nullopt;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // The chain stops at the first failure, so a null context is never used, and both frees below
    // run either way.
    bool ok = ctx && EVP_DigestInit_ex(ctx, md, nullptr) == 1 && EVP_DigestUpdate(ctx, data.data(), data.size()) == 1 &&
              EVP_DigestFinal_ex(ctx, out, &len) == 1 && len == 16;
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    if (!ok) return std::nullopt;
    std::array<uint8_t, 16> digest{};
    for (size_t i = 0; i < 16; ++i) digest[i] = out[i];
    return digest;
}

std::string Md5Hex(std::string_view data) {
    auto digest = Md5Digest(data);
    if (!digest) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(32);
    for (uint8_t b : *digest) {
        // High nibble first: 0xD4 gives 'D', then '4'.
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

}  // namespace vk
