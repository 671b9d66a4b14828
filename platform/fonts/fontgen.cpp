// Turns the installed font files into the C++ tables of font_tables.h:
//   fontgen BITMAP.psf.gz SIMPLEX.jhf TRIPLEX.jhf OUTPUT.cpp
// The bitmap font is a PSF1 or PSF2 console font 8 pixels wide and 8 or 9 rows
// high with a Unicode table; each code page 437 shape is found by its Unicode
// code point and its top 8 rows are kept (a ninth row only extends the
// box-drawing shapes). The stroked fonts are Hershey fonts in James Hurt's
// format. The output is written beside its target and renamed when complete.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarvel {

namespace {

// The Unicode code point of each code page 437 character; 0 is left blank.
const uint16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// zlib's gzread passes data that is not gzip-compressed through unchanged, so a plain .psf file
// loads as well. The whole file is kept in memory because parse_psf jumps to offsets in it. An
// empty file gives an empty vector, which parse_psf rejects as not a PSF font.
std::vector<uint8_t> read_gzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot open " + path);
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    int got;
    // gzread returns 0 at the end of the data and a negative number on an error. Both end the
    // loop, so the sign has to be looked at afterwards.
    while ((got = gzread(file, buffer, sizeof buffer)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    // The result is noted first so that the file is closed on the failing path too, before the
    // throw.
    const bool failed = got < 0;
    gzclose(file);
    if (failed) throw std::runtime_error("cannot decompress " + path);
    return data;
}

// Reads four bytes, lowest first: 72 B5 4A 86 gives 0x864AB572. There is no range check, so the
// caller must know that at + 3 lies inside the data. The top byte is cast before its shift because
// it would otherwise be shifted as a signed int, which cannot hold 0x80 << 24.
uint32_t le32(const std::vector<uint8_t>& d, std::size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at d[i], advancing i; 0xFFFFFFFF when malformed.
uint32_t utf8_next(const std::vector<uint8_t>& d, std::size_t& i, std::size_t end) {
    // The caller must make sure that i is below end. The lead byte is consumed even when it turns
    // out to be malformed.
    uint8_t b = d[i++];
    // The high bits of the lead byte give the number of continuation bytes. A stray continuation
    // byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence and gives -1.
    int more = b < 0x80             ? 0
               : (b & 0xE0) == 0xC0 ? 1
               : (b & 0xF0) == 0xE0 ? 2
               : (b & 0xF8) == 0xF0 ? 3
                                    : -1;
    if (more < 0) return 0xFFFFFFFF;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For E2 98 BA the value goes 0x02, then 0x98, then 0x263A, the code point of
    // code page 437 character 1.
    uint32_t cp = more == 0 ? b : b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if (i >= end || (d[i] & 0xC0) != 0x80) return 0xFFFFFFFF;
        cp = cp << 6 | (d[i++] & 0x3F);
    }
    return cp;
}

// Holds positions and not the glyph rows themselves, so the byte vector that was parsed must be
// kept for as long as glyphs are read through it.
struct PsfFont {
    unsigned glyph_count = 0, height = 0, bytes_per_glyph = 0;
    std::size_t glyph_offset = 0;
    std::map<uint32_t, unsigned> glyph_of;  // code point -> first glyph that lists it
};

// Reads either header into the same fields, then walks the Unicode table that follows the glyph
// data. The table has no glyph numbers: its runs are in glyph order, so each entry must be
// consumed exactly for the next glyph to get the right code points.
PsfFont parse_psf(const std::vector<uint8_t>& d, const std::string& path) {
    auto bad = [&](const std::string& why) { return std::runtime_error(path + ": " + why); };
    PsfFont font;
    std::size_t table = 0;
    bool psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        font.glyph_count = d[2] & 1 ? 512 : 256;
        // A PSF1 glyph is 8 pixels wide, one byte a row, so the height is also its size in bytes.
        font.height = font.bytes_per_glyph = d[3];
        font.glyph_offset = 4;
        if (!(d[2] & 2)) throw bad("the font has no Unicode table");
        if (font.height != 8 && font.height != 9) throw bad("not an 8x8 or 8x9 font");
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
        psf2 = true;
        // A PSF2 header states its own length, so the glyphs are found by that field and not by a
        // fixed 32.
        font.glyph_offset = le32(d, 8);
        font.glyph_count = le32(d, 16);
        font.bytes_per_glyph = le32(d, 20);
        font.height = le32(d, 24);
        if (!(le32(d, 12) & 1)) throw bad("the font has no Unicode table");
        // At 8 pixels wide a row takes one byte, so the glyph size must equal the height.
        // write_bitmap_font counts on this when it takes consecutive bytes as rows.
        if (le32(d, 28) != 8 || (font.height != 8 && font.height != 9) ||
            font.bytes_per_glyph != font.height)
            throw bad("not an 8x8 or 8x9 font");
    } else {
        throw bad("not a PSF font");
    }
    // The cast makes the product a size_t, so large header values do not wrap at 32 bits where
    // size_t is wider. A PSF1 font of 512 glyphs with 8 rows has its table at 4 + 4096 = 4100.
    table = font.glyph_offset + static_cast<std::size_t>(font.glyph_count) * font.bytes_per_glyph;
    // The row reads in write_bitmap_font have no bounds check of their own and depend on this one.
    if (table > d.size()) throw bad("truncated glyph data");

    std::size_t i = table;
    for (unsigned glyph = 0; glyph < font.glyph_count; ++glyph) {
        bool in_sequence = false;  // combining sequences do not name single characters
        for (;;) {
            if (psf2) {
                if (i >= d.size()) throw bad("truncated Unicode table");
                // The bytes 0xFF and 0xFE never occur in UTF-8, which is why they can serve as
                // markers. They must be tested before utf8_next, which would report them as
                // malformed.
                if (d[i] == 0xFF) {
                    ++i;
                    break;
                }
                if (d[i] == 0xFE) {
                    ++i;
                    // The flag stays set until the terminator, so everything after the first
                    // sequence marker is read past but not recorded. The next glyph starts with it
                    // clear.
                    in_sequence = true;
                    continue;
                }
                uint32_t cp = utf8_next(d, i, d.size());
                if (cp == 0xFFFFFFFF) throw bad("malformed Unicode table");
                // emplace leaves an existing key alone, which is what makes the first glyph win
                // when several list the same code point.
                if (!in_sequence) font.glyph_of.emplace(cp, glyph);
            } else {
                if (i + 2 > d.size()) throw bad("truncated Unicode table");
                uint32_t cp = d[i] | d[i + 1] << 8;
                i += 2;
                if (cp == 0xFFFF) break;
                if (cp == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
                if (!in_sequence) font.glyph_of.emplace(cp, glyph);
            }
        }
    }
    return font;
}

// Looks up each code's shape by code point, so the order of glyphs in the font does not matter.
// One missing character fails the whole run.
void write_bitmap_font(std::ostream& out, const std::string& path) {
    const std::vector<uint8_t> data = read_gzip(path);
    const PsfFont font = parse_psf(data, path);
    out << "const uint8_t kBitmapFont[256][8] = {\n";
    for (int code = 0; code < 256; ++code) {
        uint8_t rows[8] = {};
        if (kCp437[code] != 0) {
            auto found = font.glyph_of.find(kCp437[code]);
            if (found == font.glyph_of.end()) {
                char what[80];
                std::snprintf(what, sizeof what, "no glyph for U+%04X (code page 437 code %d)",
                              kCp437[code], code);
                throw std::runtime_error(path + ": " + what);
            }
            const std::size_t at =
                font.glyph_offset + static_cast<std::size_t>(found->second) * font.bytes_per_glyph;
            for (int r = 0; r < 8; ++r) rows[r] = data[at + r];
        }
        out << "    {";
        // Without the cast a uint8_t would be written as a character and not as a number.
        for (int r = 0; r < 8; ++r) out << (r ? ", " : "") << static_cast<int>(rows[r]);
        out << "},  // " << code << "\n";
    }
    out << "};\n\n";
}

// Reads the glyph records of a Hershey font; a record may run over several lines.
std::vector<std::string> read_hershey_records(const std::string& path) {
    // A record is five characters of glyph number, three of vertex count, then two characters a
    // vertex. Records are returned with line breaks removed and cut to exactly that length.
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<std::string> records;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.size() < 10) throw std::runtime_error(path + ": short glyph record");
        // The count includes the margin pair, so a count of 9 means 8 + 18 = 26 characters: the
        // margins and eight points. Text that is not a number makes std::stoi throw, which main
        // reports like the other errors.
        int vertices = std::stoi(line.substr(5, 3));
        std::string record = line;
        while (record.size() < 8 + 2 * static_cast<std::size_t>(vertices)) {
            if (!std::getline(in, line))
                throw std::runtime_error(path + ": truncated glyph record");
            if (!line.empty() && line.back() == '\r') line.pop_back();
            record += line;
        }
        records.push_back(record.substr(0, 8 + 2 * static_cast<std::size_t>(vertices)));
    }
    return records;
}

void write_stroke_font(std::ostream& out, const std::string& path, const std::string& name) {
    const std::vector<std::string> records = read_hershey_records(path);
    // Glyphs are taken by position, not by their number field: record 0 is the space, and records
    // after the first 96 are ignored.
    if (records.size() < 96) throw std::runtime_error(path + ": fewer than 96 glyphs");
    std::ostringstream glyphs, points;
    int point_count = 0;
    for (int g = 0; g < 96; ++g) {
        const std::string& r = records[g];
        // Hershey coordinates are letters counted from 'R', so 'M' is -5 and 'W' is 5.
        const int left = r[8] - 'R';
        // Not const, because it may be widened below: with left -8, strokes from -4 to 6 and right
        // 6, it becomes 6 + (-4 + 8) = 10.
        int right = r[9] - 'R';
        const int first = point_count;
        // The bounds start inverted, so a glyph without strokes, such as the space, keeps max_x
        // below min_x and its margins stay as they are.
        int min_x = 127, max_x = -127;
        for (std::size_t k = 10; k + 1 < r.size(); k += 2) {
            // A pen lift takes a place in the point array and is counted, but must stay out of the
            // bounds: its blank would read as x = -50.
            if (r[k] == ' ' && r[k + 1] == 'R') {
                points << "{kPenUp, 0}, ";
            } else {
                points << "{" << r[k] - 'R' << ", " << r[k + 1] - 'R' << "}, ";
                min_x = std::min(min_x, r[k] - 'R');
                max_x = std::max(max_x, r[k] - 'R');
            }
            ++point_count;
        }
        // A right margin that leaves no room for the strokes (the triplex J has
        // one) is set to mirror the left side bearing.
        if (max_x >= min_x && right <= max_x) right = max_x + (min_x - left);
        points << "\n";
        glyphs << "    {" << left << ", " << right << ", " << first << ", " << point_count - first
               << "},\n";
    }
    out << "namespace {\nconst StrokePoint k" << name << "Points[] = {\n"
        << points.str() << "};\nconst StrokeGlyph k" << name << "Glyphs[kStrokeGlyphCount] = {\n"
        << glyphs.str() << "};\n}  // namespace\n"
        << "const StrokeFont k" << name << "Font = {k" << name << "Glyphs, k" << name
        << "Points};\n\n";
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: fontgen BITMAP.psf.gz SIMPLEX.jhf TRIPLEX.jhf OUTPUT.cpp\n");
        return 2;
    }
    const std::string output = argv[4];
    const std::string partial = output + ".partial";
    try {
        // All the text is built in memory first, so a bad font file is reported before any output
        // file is opened.
        std::ostringstream text;
        // The included header declares the tables extern. Without that, const objects at namespace
        // scope would be local to the generated file and the program would not link.
        text << "// Generated by fontgen from " << argv[1] << ", " << argv[2] << " and " << argv[3]
             << ".\n#include \"platform/fonts/font_tables.h\"\n\nnamespace quarvel {\n\n";
        write_bitmap_font(text, argv[1]);
        write_stroke_font(text, argv[2], "Small");
        write_stroke_font(text, argv[3], "Triplex");
        text << "\n}  // namespace quarvel\n";
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text.str();
        // Closing flushes the last data, so the stream is tested after it; a full disk may only
        // show here.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + partial);
        if (std::rename(partial.c_str(), output.c_str()) != 0)
            throw std::runtime_error("cannot rename " + partial + " to " + output);
    } catch (const std::exception& e) {
        // The result is ignored because the partial file may not exist yet. An earlier output file
        // is left as it was.
        std::remove(partial.c_str());
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
