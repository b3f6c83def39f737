#pragma once
// MD5 and SHA-256 of bytes, written here rather than taken from OpenSSL: the browser build has no
// OpenSSL (a megabyte of download for two digests), and the same code on both targets gives the
// same keys and the same login signatures on both.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellora {

class Digest {
public:
    static std::array<std::uint8_t, 16> Md5(std::string_view bytes);
    static std::array<std::uint8_t, 32> Sha256(std::string_view bytes);
    // Lower-case hexadecimal.
    template <std::size_t N>
    static std::string Hex(const std::array<std::uint8_t, N>& digest) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(N * 2);
        for (std::uint8_t b : digest) {
            hex += kHex[b >> 4];
            hex += kHex[b & 15];
        }
        return hex;
    }
};

}  // namespace pellora
