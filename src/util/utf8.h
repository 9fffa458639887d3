#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// Decodes the well-formed UTF-8 sequence at text[i] (no overlong forms, surrogates or values
// past U+10FFFF) into `rune`; returns its length, or 0 when the byte there starts none.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& rune);

void AppendUtf8(std::string& out, std::uint32_t rune);

}  // namespace orvane
