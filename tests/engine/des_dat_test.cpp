// The generated reference data file.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <iterator>

#include "platform/files.h"

namespace quarvel {

namespace {

// Reads the whole file that the data-file lookup finds and compares its length and SHA-256 digest
// with fixed values, so a change of even one byte fails the test.
TEST(DesDat, ContentIsPinned) {
    std::string path = find_data_file("des.dat");
    ASSERT_FALSE(path.empty());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.size(), 1250000u);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ASSERT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr), 1);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Room for two hex digits and the terminating zero; %02x keeps a leading zero, so 5
        // becomes 05.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    EXPECT_EQ(hex, "2b22d5572f727a6e4f70f549dbb98cb5d1ca1fe16585e124d97eec07f4cfb9db");
}

}  // namespace

}  // namespace quarvel
