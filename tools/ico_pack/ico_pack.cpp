// SPDX-License-Identifier: MIT
// ico-pack OUT.ico IN.png...: the Windows icon file holding the given PNG images (each entry's
// size taken from its PNG header), a build step of the Windows resources.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low 16 bits, low byte first, as the icon format wants: 0x1234 goes out as 34 12. The
// masks drop higher bits without notice.
void Put16(Bytes& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back(value >> 8 & 0xFF);
}

void Put32(Bytes& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// PNG numbers have their high byte first. Nothing is range-checked here: `at + 3` must lie inside
// `in`, which IsPng ensures for the two header fields read in main.
uint32_t Big32(const Bytes& in, size_t at) {
    return uint32_t{in[at]} << 24 | uint32_t{in[at + 1]} << 16 | uint32_t{in[at + 2]} << 8 |
           in[at + 3];
}

bool IsPng(const Bytes& image) {
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length covers the width and height at bytes 16 to 23, and is tested first so that a
    // short file is not compared past its end.
    return image.size() > 24 &&
           std::equal(std::begin(kSignature), std::end(kSignature), image.begin());
}

// The directory stores 256 as 0.
unsigned char SizeByte(uint32_t pixels) {
    return pixels >= 256 ? 0 : static_cast<unsigned char>(pixels);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ico-pack OUT.ico IN.png...\n");
        return 2;
    }
    std::vector<Bytes> images;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A file that
        // cannot be opened gives no bytes and is refused just below.
        Bytes image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!IsPng(image)) {
            std::fprintf(stderr, "ico-pack: %s is not a PNG image\n", argv[i]);
            return 1;
        }
        images.push_back(std::move(image));
    }
    Bytes out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon
    Put16(out, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: at 38 for two
    // images.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const Bytes& image : images) {
        out.push_back(SizeByte(Big32(image, 16)));
        out.push_back(SizeByte(Big32(image, 20)));
        out.push_back(0);  // no palette
        out.push_back(0);
        Put16(out, 1);   // planes
        Put16(out, 32);  // bits per pixel
        Put32(out, static_cast<uint32_t>(image.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(image.size());
    }
    // The order must match the entries above, whose offsets were added up in it.
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    // Opened only after every input passed, so a refused input leaves an existing icon file as it
    // was.
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
