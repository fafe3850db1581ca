// SPDX-License-Identifier: MIT
#pragma once
// A hash that senders cannot aim at: SipHash-2-4 under a key drawn when the table is made, so a
// hostile host cannot craft addresses or MACs that fall into one bucket and make every lookup
// walk a long chain.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlisk {

struct SipKey {
    uint64_t k0 = 0;
    uint64_t k1 = 0;
};

// SipHash-2-4 of `size` bytes.
uint64_t SipHash24(const SipKey& key, const void* data, size_t size);

// A fresh key from the system's random source.
SipKey RandomSipKey();

// Hasher for unordered containers of wide texts and 64-bit numbers.
class KeyedHash {
  public:
    using is_transparent = void;

    KeyedHash() : key_(RandomSipKey()) {}
    explicit KeyedHash(SipKey key) : key_(key) {}

    size_t operator()(std::wstring_view text) const {
        return SipHash24(key_, text.data(), text.size() * sizeof(wchar_t));
    }
    size_t operator()(const std::wstring& text) const { return (*this)(std::wstring_view(text)); }
    size_t operator()(uint64_t value) const { return SipHash24(key_, &value, sizeof value); }

  private:
    SipKey key_;
};

}  // namespace vorlisk
