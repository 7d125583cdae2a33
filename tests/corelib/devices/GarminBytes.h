// Records of the vendor's binary protocol built byte by byte for the tests: little-endian,
// positions in semicircles, texts zero-ended or of fixed length.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace garminbytes {

struct TBytes {
    std::vector<uint8_t> V;
    TBytes &u8(unsigned x) {
        V.push_back(uint8_t(x));
        return *this;
    }
    TBytes &u16(unsigned x) { return u8(x & 0xFF).u8(x >> 8); }
    TBytes &u32(uint32_t x) { return u16(x & 0xFFFF).u16(x >> 16); }
    TBytes &f32(float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return u32(b);
    }
    TBytes &f64(double d) {
        uint64_t b;
        std::memcpy(&b, &d, 8);
        return u32(uint32_t(b)).u32(uint32_t(b >> 32));
    }
    TBytes &semi(double deg) { return u32(uint32_t(int32_t(std::lround(deg * 2147483648.0 / 180.0)))); }
    TBytes &str(const std::string &s, bool ended = true) {
        V.insert(V.end(), s.begin(), s.end());
        return ended ? u8(0) : *this;
    }
    TBytes &fixed(const std::string &s, size_t n) {
        std::string t = s;
        t.resize(n, ' ');
        return str(t, false);
    }
    TBytes &pad(size_t n, uint8_t v = 0) {
        V.insert(V.end(), n, v);
        return *this;
    }
};

}  // namespace garminbytes
