// CRC-32 (the polynomial of zlib and PNG, reflected, 0xEDB88320), for the
// save file's check word: it catches every burst of flipped bits up to 32
// long, which a sum of bytes would not.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* data, size_t size);
