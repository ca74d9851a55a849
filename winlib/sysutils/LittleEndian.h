#pragma once

#include <cstdint>

// Fields of the files the library reads (BMP, ICO), which store numbers least significant byte
// first whatever the machine.

namespace winlib {

inline std::uint16_t ReadLittleEndian16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadLittleEndian32(const std::uint8_t* p)
{
    return ReadLittleEndian16(p) | (static_cast<std::uint32_t>(ReadLittleEndian16(p + 2)) << 16);
}

} // namespace winlib
