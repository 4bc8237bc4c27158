// Build step: packs PNG pictures into one Windows .ico file, each picture
// stored whole as PNG (Windows reads PNG entries in icon files).
//
//   kestrune_makeico OUT.ico ICON-16.png ICON-32.png ...

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads four bytes most significant first, the order PNG uses: 00 00 01 00 gives 256. There is no
// bounds check, so the caller must make sure that at + 3 lies inside b.
std::uint32_t bigEndian32(const std::vector<unsigned char> &b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Low byte first, as .ico files want it: 0x0120 goes out as 20 01. Bits above the lowest 16 are
// dropped.
void put16(std::string &out, unsigned v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

void put32(std::string &out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kestrune_makeico OUT.ico ICON.png...\n");
        return 2;
    }
    std::vector<std::vector<unsigned char>> pictures;
    std::vector<std::uint32_t> sizes;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A file that
        // can't be opened gives an empty vector, which the size check below turns away.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
        // type, then width at 16 and height at 20. The size is tested first so that neither the
        // comparison nor those reads run past the end.
        if (bytes.size() < 24 || !std::equal(signature, signature + 8, bytes.begin())) {
            std::fprintf(stderr, "kestrune_makeico: %s is not a PNG picture\n", argv[i]);
            return 1;
        }
        const std::uint32_t width = bigEndian32(bytes, 16), height = bigEndian32(bytes, 20);
        if (width != height || width == 0 || width > 256) {
            std::fprintf(stderr, "kestrune_makeico: %s is not square, or larger than 256\n", argv[i]);
            return 1;
        }
        sizes.push_back(width);
        pictures.push_back(std::move(bytes));
    }

    std::string out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon
    put16(out, unsigned(pictures.size()));
    // The pictures start after the 6-byte header and one 16-byte entry each; with two pictures the
    // first lies at 6 + 32 = 38.
    std::uint32_t offset = 6 + 16 * std::uint32_t(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        out += char(sizes[i] == 256 ? 0 : sizes[i]); // 0 stands for 256
        out += char(sizes[i] == 256 ? 0 : sizes[i]);
        out += char(0); // no palette
        out += char(0);
        put16(out, 1);  // colour planes
        put16(out, 32); // bits per pixel
        put32(out, std::uint32_t(pictures[i].size()));
        put32(out, offset);
        offset += std::uint32_t(pictures[i].size());
    }
    // Same order as the entries and no gaps, or the offsets written above would point wrong.
    for (const auto &picture : pictures)
        out.append(reinterpret_cast<const char *>(picture.data()), picture.size());

    // Opened only once every picture has passed, so a rejected one leaves an earlier output file
    // as it was.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    if (!file) {
        std::fprintf(stderr, "kestrune_makeico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
