// Writes the reference data file: a 64-bit big-endian counter from 0,
// encrypted with triple DES (DES-EDE3) in ECB mode.
// Usage: make_des_dat KEY-HEX OUTPUT BYTES
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quarvel {

namespace {

// Turns 48 hex digits into 24 key bytes, two digits each. After a false return key may be partly
// filled and must not be used.
bool parse_key(const std::string& hex, unsigned char (&key)[24]) {
    if (hex.size() != 48) return false;
    for (int i = 0; i < 24; ++i) {
        char* end = nullptr;
        std::string pair = hex.substr(2 * i, 2);
        long value = std::strtol(pair.c_str(), &end, 16);
        // strtol leaves end at the first character it cannot take, so a pair such as "1g" is
        // refused.
        if (*end != '\0') return false;
        key[i] = static_cast<unsigned char>(value);
    }
    return true;
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

// Exits with 2 for bad arguments, 1 when encryption or writing fails, and 0 once the output is in
// place.
int main(int argc, char** argv) {
    unsigned char key[24];
    if (argc != 4 || !parse_key(argv[1], key)) {
        std::fprintf(stderr, "usage: make_des_dat KEY-HEX(48 digits) OUTPUT BYTES\n");
        return 2;
    }
    const long bytes = std::strtol(argv[3], nullptr, 10);
    // The cipher works on whole 8-byte blocks and no padding is added. Text that is not a number
    // parses as 0 and is refused here too.
    if (bytes <= 0 || bytes % 8 != 0) {
        std::fprintf(stderr, "make_des_dat: BYTES must be a positive multiple of 8\n");
        return 2;
    }
    std::vector<unsigned char> plain(static_cast<std::size_t>(bytes));
    // The highest byte comes first: block 258 (0x0102) becomes six zero bytes, then 1 and 2.
    for (long block = 0; block < bytes / 8; ++block)
        for (int k = 0; k < 8; ++k)
            plain[8 * block + k] =
                static_cast<unsigned char>(static_cast<unsigned long long>(block) >> (8 * (7 - k)));
    std::vector<unsigned char> cipher(plain.size());

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int written = 0;
    // The chain stops at the first failure. With whole blocks and padding off, EVP_EncryptUpdate
    // delivers all the output, so no final call is needed.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr, key, nullptr) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_EncryptUpdate(ctx, cipher.data(), &written, plain.data(),
                                static_cast<int>(plain.size())) == 1 &&
              written == static_cast<int>(plain.size());
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        std::fprintf(stderr, "make_des_dat: encryption failed\n");
        return 1;
    }

    // Written under a temporary name and renamed, so no half-written file is left.
    std::string output = argv[2];
    std::string temporary = output + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        std::perror(temporary.c_str());
        return 1;
    }
    bool stored = std::fwrite(cipher.data(), 1, cipher.size(), out) == cipher.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts,
    // because buffered data may fail to reach the disk only at this point.
    stored = std::fclose(out) == 0 && stored;
    if (!stored || std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::perror(output.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
