// MD5 digests against the published test vectors.
#include <gtest/gtest.h>

#include "engine/core/Md5.h"

namespace vk {
namespace {

// Checks that digests come out as upper-case hex, starting from the empty input, and that a zero
// byte inside the text is hashed rather than ending it.
TEST(Md5, UpperCaseHexOfKnownVectors) {
    EXPECT_EQ(Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
    EXPECT_EQ(Md5Hex(std::string_view("a\0b", 3)), Md5Hex(std::string("a\0b", 3)));
    EXPECT_NE(Md5Hex(std::string_view("a\0b", 3)), Md5Hex("a"));
}

}  // namespace
}  // namespace vk
