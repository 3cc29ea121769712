#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace padloom {

// True when `samples`, a run of whole samples, holds a 16-bit word of 0xFFFF at an even offset:
// only then can a sample in it be a console reset or become one. Reads every byte once, a machine
// word at a time.
bool MayHoldReset(std::span<const std::uint8_t> samples);

// True when `sample` holds at least one word and every one of its bytes is 0xFF: a console reset.
bool IsResetSample(std::span<const std::uint8_t> sample);

}  // namespace padloom
