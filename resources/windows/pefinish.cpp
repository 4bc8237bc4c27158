// Install step: lays a stripped Windows program or DLL out as an Authenticode
// signature expects it, so that signing only appends the signature and
// removing it gives these bytes back:
//  - the file's length a multiple of 8 (signing pads with zeros to there
//    before the certificate table; strip leaves any length);
//  - the header's CheckSum, computed over the padded file as signing tools
//    compute it (strip's counts an odd last byte that they leave out).
//
//   kestrune_pefinish FILE.exe|FILE.dll

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::uint32_t little32(const std::vector<unsigned char> &b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
        | std::uint32_t(b[at + 3]) << 24;
}

// The PE checksum: 16-bit words added with end-around carry, the CheckSum
// field itself read as zero, plus the file's length.
std::uint32_t peChecksum(const std::vector<unsigned char> &b, std::size_t checksumAt)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        std::uint32_t word = b[i] | b[i + 1] << 8;
        if (i == checksumAt || i == checksumAt + 2)
            word = 0;
        sum += word;
        sum = (sum & 0xffff) + (sum >> 16);
    }
    sum = (sum & 0xffff) + (sum >> 16);
    return sum + std::uint32_t(b.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrune_pefinish FILE.exe|FILE.dll\n");
        return 2;
    }
    std::vector<unsigned char> b;
    {
        std::ifstream in(argv[1], std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "kestrune_pefinish: cannot read %s\n", argv[1]);
            return 1;
        }
    }
    // The PE header's offset is at 0x3c; CheckSum lies 88 bytes into it
    // (signature 4, file header 20, optional header's CheckSum at 64).
    if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z') {
        std::fprintf(stderr, "kestrune_pefinish: %s is not a Windows program\n", argv[1]);
        return 1;
    }
    const std::size_t pe = little32(b, 0x3c);
    if (pe + 92 > b.size() || little32(b, pe) != 0x4550) {
        std::fprintf(stderr, "kestrune_pefinish: %s has no PE header\n", argv[1]);
        return 1;
    }
    // A signed file already ends in its certificate table: left as it is.
    const std::uint16_t magic = b[pe + 24] | b[pe + 25] << 8;
    const std::size_t directories = pe + 24 + (magic == 0x20b ? 112 : 96);
    const std::size_t security = directories + 4 * 8;
    if (security + 8 <= b.size() && little32(b, security + 4) != 0) {
        std::fprintf(stderr, "kestrune_pefinish: %s is signed already\n", argv[1]);
        return 1;
    }

    b.resize((b.size() + 7) / 8 * 8, 0);
    const std::size_t checksumAt = pe + 88;
    const std::uint32_t sum = peChecksum(b, checksumAt);
    for (int i = 0; i < 4; ++i)
        b[checksumAt + i] = (sum >> (8 * i)) & 0xff;

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "kestrune_pefinish: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
