// Writes the seed inputs of the fuzz targets: real movies cut to a few frames and small movies
// built here (sound ones and ones whose headers lie), the shipped glyph files and font source,
// crafted pattern files and mount tables, each followed by a script of choices.
//
// Usage: padloom_fuzz_seeds OUT REAL_MOVIES_DIR GLYPHS_DIR
// Writes OUT/movie, OUT/movieproperties, OUT/pattern, OUT/glyphfont, OUT/mounttable and
// OUT/chooser.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Seeds are the same on every run.
class Random {
 public:
  std::uint8_t Byte() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint8_t>(m_state >> 56);
  }

 private:
  std::uint64_t m_state = 0x9E3779B97F4A7C15ULL;
};

void PutLe(Bytes& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

int Players(std::uint8_t mask) {
  int count = 0;
  for (int bit = 0; bit < 5; ++bit) {
    count += (mask >> bit) & 1;
  }
  return count;
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Seeds {
 public:
  explicit Seeds(fs::path folder) : m_folder(std::move(folder)) {
    fs::create_directories(m_folder);
  }

  // Writes `file` followed by a script of `script_size` bytes and the byte that gives its size.
  void Add(const Bytes& file, std::size_t script_size) {
    Bytes seed = file;
    for (std::size_t i = 0; i < script_size; ++i) {
      seed.push_back(m_random.Byte());
    }
    seed.push_back(static_cast<std::uint8_t>(script_size));
    std::ofstream(m_folder / ("seed-" + std::to_string(m_count++)), std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()),
               static_cast<std::streamsize>(seed.size()));
  }
  // The same file with a few scripts of different lengths.
  void AddScripted(const Bytes& file) {
    for (const std::size_t size : {0, 24, 96, 220}) {
      Add(file, size);
    }
  }
  // An input used whole, without a script.
  void AddRaw(const std::string& text) {
    std::ofstream(m_folder / ("seed-" + std::to_string(m_count++)), std::ios::binary) << text;
  }

 private:
  fs::path m_folder;
  Random m_random;
  int m_count = 0;
};

struct MovieShape {
  std::uint32_t version = 1;
  std::uint8_t mask = 0x01;
  std::int32_t frame_count = 12;
  std::uint8_t option = 0;
  std::int64_t stored_frames = -1;  // frame_count + 1 unless set
  std::int64_t data_offset = -1;    // right after 16 bytes of metadata unless set
  std::uint8_t port1 = 1;
  std::uint8_t port2 = 1;
  std::int64_t sample_count = -1;  // the frame count unless set
  std::vector<std::int64_t> resets;
};

Bytes BuildMovie(const MovieShape& shape) {
  const bool extended = shape.version == 4 || shape.version == 5;
  const std::size_t header = extended ? 64 : 32;
  const auto offset =
      static_cast<std::uint32_t>(shape.data_offset >= 0 ? shape.data_offset : header + 16);
  const std::int64_t frames =
      shape.stored_frames >= 0 ? shape.stored_frames : std::max(0, shape.frame_count + 1);
  const auto players = static_cast<std::size_t>(Players(shape.mask));
  const std::size_t data_at = std::max<std::size_t>(header, std::min<std::size_t>(offset, 4096));
  Bytes movie(data_at + 2 * players * static_cast<std::size_t>(frames), 0);
  PutLe(movie, 0, 0x1A564D53, 4);
  PutLe(movie, 4, shape.version, 4);
  PutLe(movie, 8, 0x5F3A1C20, 4);
  PutLe(movie, 12, 77, 4);
  PutLe(movie, 16, static_cast<std::uint32_t>(shape.frame_count), 4);
  movie[20] = shape.mask;
  movie[21] = 1;
  movie[23] = shape.option;
  PutLe(movie, 24, offset, 4);
  PutLe(movie, 28, offset, 4);
  if (extended) {
    PutLe(movie, 32,
          static_cast<std::uint32_t>(shape.sample_count >= 0 ? shape.sample_count
                                                             : shape.frame_count),
          4);
    movie[36] = shape.port1;
    movie[37] = shape.port2;
    const std::uint8_t ids[8] = {0, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF};
    std::copy(std::begin(ids), std::end(ids), movie.begin() + 38);
  }
  for (std::size_t at = header; at < data_at; ++at) {
    movie[at] = at % 2 == 0 ? 'x' : 0;
  }
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    const bool reset =
        std::find(shape.resets.begin(), shape.resets.end(), frame) != shape.resets.end();
    for (std::size_t slot = 0; slot < players; ++slot) {
      const auto word = static_cast<std::uint16_t>(reset ? 0xFFFF : (frame * 8 + slot) * 2 + 1);
      PutLe(movie, data_at + 2 * (static_cast<std::size_t>(frame) * players + slot), word, 2);
    }
  }
  return movie;
}

// A real movie with its header and first `keep` frames, its counts made to match.
Bytes CutMovie(Bytes movie, std::int64_t keep) {
  const std::uint32_t version = Le32(movie, 4);
  const auto frame_count = static_cast<std::int32_t>(Le32(movie, 16));
  const std::uint32_t offset = Le32(movie, 28);
  const auto players = static_cast<std::size_t>(Players(movie[20]));
  const std::int64_t frames = std::min<std::int64_t>(keep, frame_count + 1);
  movie.resize(offset + 2 * players * static_cast<std::size_t>(frames));
  PutLe(movie, 16, static_cast<std::uint32_t>(frames - 1), 4);
  if (version == 4 || version == 5) {
    PutLe(movie, 32, static_cast<std::uint32_t>(frames - 1), 4);
  }
  return movie;
}

void MovieSeeds(const fs::path& out, const fs::path& real) {
  Seeds seeds(out / "movie");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(real)) {
    if (entry.path().extension() == ".smv") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    const Bytes movie = ReadFile(path);
    // Movies that carry a savestate before their input stay out: the fuzzer's inputs are small.
    if (movie.size() >= 32 && Le32(movie, 28) <= 4096) {
      seeds.AddScripted(CutMovie(movie, 40));
    }
  }
  std::vector<MovieShape> shapes;
  for (const std::uint32_t version : {1u, 4u, 5u}) {
    for (const std::uint8_t mask : {0x01, 0x03, 0x05, 0x1F, 0x12, 0x00, 0xE2}) {
      MovieShape shape;
      shape.version = version;
      shape.mask = mask;
      shape.option = mask == 0x03 ? 0x04 : 0x00;
      shape.port2 = (mask & 0x1C) != 0 ? 5 : 1;
      shape.resets = {2, 7};
      shapes.push_back(shape);
    }
  }
  MovieShape shape;
  shape.frame_count = 0;
  shapes.push_back(shape);
  shape = {};
  shape.frame_count = -1;
  shapes.push_back(shape);
  shape = {};
  shape.data_offset = 0;  // the data would overwrite the header
  shapes.push_back(shape);
  shape = {};
  shape.data_offset = 0xFFFFFFFF;  // beyond every file
  shapes.push_back(shape);
  shape = {};
  shape.stored_frames = 5;  // more frames claimed than stored
  shapes.push_back(shape);
  for (const std::uint8_t port : {2, 6, 255}) {
    shape = {};
    shape.version = 4;
    shape.port2 = port;
    shapes.push_back(shape);
  }
  shape = {};
  shape.version = 5;
  shape.sample_count = 40;  // more samples than frames
  shapes.push_back(shape);
  shape = {};
  shape.version = 4;
  shape.sample_count = 3;  // fewer samples than frames: deleting more frames would pass 0
  shapes.push_back(shape);
  shape = {};
  shape.version = 5;
  shape.mask = 0x00;
  shape.frame_count = 0x7FFFFFF0;  // a movie without players near the most frames it can count
  shape.stored_frames = 0;
  shapes.push_back(shape);
  for (const MovieShape& each : shapes) {
    seeds.AddScripted(BuildMovie(each));
  }
}

// The header, metadata and ROM information of each real movie, without its savestate and with one
// frame; then movies whose savestate offset lies inside the header, past the data or the file, or
// leaves the announced ROM information no room.
void MoviePropertiesSeeds(const fs::path& out, const fs::path& real) {
  Seeds seeds(out / "movieproperties");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(real)) {
    if (entry.path().extension() == ".smv") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    Bytes movie = ReadFile(path);
    const std::uint32_t savestate = movie.size() >= 32 ? Le32(movie, 24) : 0;
    if (savestate == 0 || savestate > 4096 || savestate > movie.size()) {
      continue;
    }
    const auto players = static_cast<std::size_t>(Players(movie[20]));
    movie.resize(savestate + 2 * players, 0);
    PutLe(movie, 16, 0, 4);  // frame 0 alone
    PutLe(movie, 28, savestate, 4);
    const std::uint32_t version = Le32(movie, 4);
    if (version == 4 || version == 5) {
      PutLe(movie, 32, 0, 4);
    }
    const std::string text(movie.begin(), movie.end());
    seeds.AddRaw(text);
  }
  for (const std::uint32_t savestate : {20u, 40u, 62u, 200u, 0xFFFFFFFFu}) {
    MovieShape shape;
    shape.option = 0x41;
    shape.data_offset = 112;
    Bytes movie = BuildMovie(shape);
    PutLe(movie, 24, savestate, 4);
    seeds.AddRaw(std::string(movie.begin(), movie.end()));
  }
}

void PatternSeeds(const fs::path& out, const fs::path& glyphs) {
  Seeds seeds(out / "pattern");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(glyphs)) {
    if (entry.path().extension() == ".pat") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (std::size_t i = 0; i < files.size(); i += 4) {
    seeds.AddScripted(ReadFile(files[i]));
  }
  const Bytes magic{'V', 'O', 'P', '!'};
  Bytes full = magic;
  full.push_back(0xFF);  // bits 5 to 7 set as well
  for (int i = 0; i < 10; ++i) {
    full.push_back(static_cast<std::uint8_t>(0x5A + i * 17));
  }
  seeds.AddScripted(magic);
  seeds.AddScripted(full);
  seeds.AddScripted(Bytes(full.begin(), full.begin() + 9));
  Bytes longer = full;
  longer.push_back(0xEE);
  seeds.AddScripted(longer);
  seeds.AddScripted(Bytes{'v', 'O', 'P', '!', 0x1F, 0xFF});
  seeds.AddScripted(Bytes{'V', 'O', 'P'});
}

void GlyphFontSeeds(const fs::path& out, const fs::path& glyphs) {
  Seeds seeds(out / "glyphfont");
  const Bytes font = ReadFile(glyphs / "font.txt");
  seeds.AddScripted(font);
  const std::string pieces[] = {
      "A\n#..\n##.\n###\n.##\n..#\n",
      "; a "
      "comment\r\nB\r\n..#\r\n.#.\r\n#..\r\n.#.\r\n..#\r\n\r\nC\r\n###\r\n...\r\n#.#\r\n...\r\n##."
      "\r\n",
      "A\n#..\n##.\n###\n.##\n..#\n\nA\n...\n...\n...\n...\n...\n",
      "#..\n",
      "D\n#..\n##\n",
  };
  for (const std::string& piece : pieces) {
    seeds.AddScripted(Bytes(piece.begin(), piece.end()));
  }
}

void MountTableSeeds(const fs::path& out) {
  Seeds seeds(out / "mounttable");
  seeds.AddRaw(
      "/dev/vda / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw 0 0\n"
      "tmpfs /dev/shm tmpfs rw 0 0\n"
      "/dev/vdb /mnt/data\\040disk ext4 rw 0 0\n"
      "/dev/vdc /media/usb vfat rw 0 0\n"
      "/dev/vdc /media/usb vfat rw 0 0\n"
      "server:/export /home nfs rw 0 0\n"
      "/dev/sda1 /sys/firmware ext4 rw 0 0\n"
      "overlay /var/lib/x overlay rw 0 0\n");
  seeds.AddRaw("/dev/sda1 /mnt/a\\134b ext4 rw 0 0\n/dev/sda2 /mnt/a\\011 ext4 rw 0 0\nbroken\n");
  std::ifstream own("/proc/self/mounts");
  seeds.AddRaw(
      std::string((std::istreambuf_iterator<char>(own)), std::istreambuf_iterator<char>()));
}

void ChooserSeeds(const fs::path& out) {
  Seeds seeds(out / "chooser");
  const std::string names[] = {"a.smv", "b.pat", "A\xFF.smv", "p\xE9.pat", "sub", ".pat", "x.PaT"};
  for (const std::string& name : names) {
    seeds.AddScripted(Bytes(name.begin(), name.end()));
  }
}

void FramesTextSeeds(const fs::path& out) {
  Seeds seeds(out / "framestext");
  // The first byte is the players' mask of the movie the text goes into.
  const std::string texts[] = {
      "\x03         3  <   A                     B\n         4      R\n         5  reset\n",
      "\x01         0  < ^ > v A B Y X L R S s [012*]\r\n         1\r\n\r\n",
      "\x1F         7  A\n         8                       A                     A                 "
      " "
      "   A                     A\n",
      "\x03hello\n",
      "\x02         9  <   A  [0]\n        10  missing\n",
  };
  for (const std::string& text : texts) {
    seeds.AddRaw(text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s OUT REAL_MOVIES_DIR GLYPHS_DIR\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  MovieSeeds(out, argv[2]);
  MoviePropertiesSeeds(out, argv[2]);
  PatternSeeds(out, argv[3]);
  GlyphFontSeeds(out, argv[3]);
  MountTableSeeds(out);
  ChooserSeeds(out);
  FramesTextSeeds(out);
  return 0;
}
