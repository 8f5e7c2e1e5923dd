#pragma once

// "%.17g" for the writers' hot loops: the shapes model files are made of
// (whole numbers, and fixed notation from 1e-4 up to 2^53) are formatted
// here with exact integer arithmetic; every other value goes to
// write_double_g. The text is byte for byte the same either way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velquora::cpp_impl {

// Room put_double_17g needs at `out`: the fixed layouts store whole 16-byte
// words of digits, which may reach past the end of the text.
inline constexpr std::size_t kDouble17Room = 32;

// Writes value as "%.17g" at out, which must have kDouble17Room bytes;
// returns the end of the text.
char* put_double_17g(char* out, double value);

// put_double_17g that remembers the texts of recent values: model files
// repeat a few coefficients many times over (0.5, 0.225416, ...), and a
// remembered text is one copy. Values are remembered by their bits in a
// small table where each new value takes the place of the last with its key.
class Double17gMemo {
 public:
  Double17gMemo() {
    // Every place starts as +0, whose text is "0".
    for (Place& place : places_) place = {0, {'0'}, 1};
  }

  // As put_double_17g.
  char* put(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Place& place = places_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kPlaceBits)];
    if (place.bits == bits) {
      std::memcpy(out, place.text, sizeof place.text);
      return out + place.length;
    }
    char* end = put_double_17g(out, value);
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= sizeof place.text) {
      place.bits = bits;
      // A whole place's worth: out has the room, and a fixed copy is inlined.
      std::memcpy(place.text, out, sizeof place.text);
      place.length = static_cast<std::uint8_t>(length);
    }
    return end;
  }

 private:
  static constexpr int kPlaceBits = 9;
  struct Place {
    std::uint64_t bits;
    char text[23];
    std::uint8_t length;
  };
  static_assert(sizeof(Place) == 32 && sizeof(Place::text) <= kDouble17Room, "places are half a cache line");
  std::array<Place, std::size_t{1} << kPlaceBits> places_;
};

}  // namespace velquora::cpp_impl
