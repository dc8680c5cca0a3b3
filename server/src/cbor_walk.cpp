/*
 * Checks the structure of one CBOR item without decoding or allocating. Walk keeps a position in
 * the bytes. item reads a head and its argument, skips string contents, and recurses into array,
 * map and tag contents with one less depth, so the depth budget also bounds the recursion. Any
 * count or length larger than the bytes left is refused before it is looped over. cbor_item_end
 * reports where the item stopped, and cbor_well_formed also requires that nothing follows it.
 */
#include "cbor_walk.h"

#include <cstdint>

namespace tw {
namespace {

constexpr int major_bytes = 2, major_text = 3, major_array = 4, major_map = 5, major_tag = 6;
constexpr int indefinite = 31;
constexpr unsigned char break_byte = 0xff;

class Walk {
 public:
  explicit Walk(std::string_view bytes) : bytes_(bytes) {}

  // Reads one item at pos_ and moves past it.
  bool item(int depth) {
    // A negative depth means the nesting passed max_depth: with max_depth 0, an empty array passes
    // but an array of one item fails.
    if (depth < 0 || pos_ >= bytes_.size()) return false;
    unsigned char initial = static_cast<unsigned char>(bytes_[pos_++]);
    // The top three bits give the major type and the low five the additional info; 0x83 is an
    // array of three items.
    int major = initial >> 5, info = initial & 31;
    if (info == indefinite) return indefinite_item(major, depth);
    std::uint64_t value = 0;
    if (!argument(info, value)) return false;
    std::uint64_t left = bytes_.size() - pos_;
    switch (major) {
      case major_bytes:
      case major_text:
        if (value > left) return false;
        pos_ += value;
        return true;
      case major_array:
        // Every item takes at least a byte.
        if (value > left) return false;
        for (std::uint64_t i = 0; i < value; ++i)
          if (!item(depth - 1)) return false;
        return true;
      case major_map:
        // Each map entry is a key and a value, so each takes at least two bytes.
        if (value > left / 2) return false;
        for (std::uint64_t i = 0; i < 2 * value; ++i)
          if (!item(depth - 1)) return false;
        return true;
      case major_tag:
        // The tagged item counts as one level deeper.
        return item(depth - 1);
      default:  // integers and simple values carry no content
        return true;
    }
  }

  std::size_t position() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }

 private:
  bool argument(int info, std::uint64_t& value) {
    // Info below 24 is the value itself; 24 to 27 mean 1, 2, 4 or 8 big-endian bytes follow, so 25
    // reads two bytes. 28 and up are refused; 31 never reaches here.
    if (info < 24) return value = static_cast<std::uint64_t>(info), true;
    if (info > 27) return false;
    std::size_t size = std::size_t{1} << (info - 24);
    if (size > bytes_.size() - pos_) return false;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[pos_++]);
    return true;
  }

  bool at_break() {
    if (pos_ < bytes_.size() && static_cast<unsigned char>(bytes_[pos_]) == break_byte) return ++pos_, true;
    return false;
  }

  bool indefinite_item(int major, int depth) {
    if (major == major_bytes || major == major_text) {
      // Chunks of the same type, each of definite length.
      while (!at_break()) {
        // Each chunk is checked at the same depth, must share the string's major type and must
        // have a definite length.
        if (pos_ >= bytes_.size() || static_cast<unsigned char>(bytes_[pos_]) >> 5 != major ||
            (static_cast<unsigned char>(bytes_[pos_]) & 31) == indefinite || !item(depth))
          return false;
      }
      return true;
    }
    if (major == major_array || major == major_map) {
      std::size_t count = 0;
      while (!at_break()) {
        if (!item(depth - 1)) return false;
        ++count;
      }
      // An indefinite map needs an even number of items, key and value alternating.
      return major == major_array || count % 2 == 0;
    }
    // A lone break byte 0xff reads as major 7 with info 31 and ends up here.
    return false;  // a break outside an indefinite item, or an indefinite integer or tag
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::size_t> cbor_item_end(std::string_view bytes, std::size_t offset, int max_depth) {
  // An offset equal to the size passes this check but then fails in item, since no byte is left.
  if (offset > bytes.size()) return std::nullopt;
  Walk walk(bytes);
  walk.seek(offset);
  if (!walk.item(max_depth)) return std::nullopt;
  return walk.position();
}

bool cbor_well_formed(std::string_view bytes, int max_depth) {
  auto end = cbor_item_end(bytes, 0, max_depth);
  return end && *end == bytes.size();
}

}  // namespace tw
