// Checks of the game's content against assets/manifest.txt: every listed
// file is there and usable, every picture has its size, and the pictures
// that can be touched on one screen at one time do not overlap.
//
// Each check returns one line of text per problem found, naming the file or
// the pair at fault; an empty list means the content passes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  std::string style;  // "softdot" or empty
  std::string like;   // the picture whose tint this one takes, or empty
};

struct Sound {
  std::string name;
  double seconds = 0;
  std::string style;
};

struct Particle {
  std::string name;
  std::string style;
  std::string texture;
};

struct Font {
  std::string name;
  std::string file;
};

// One entry of a touch-layout group, in design coordinates.
struct Item {
  enum class Kind { place, label, keepout };
  Kind kind = Kind::place;
  std::string name;  // picture name, label text or what the keepout is
  double x = 0, y = 0;
  double scale_x = 1, scale_y = 1;  // place only
  double width = 0, height = 0;     // label and keepout only
};

struct Group {
  std::string name;
  std::vector<Item> items;
};

struct Manifest {
  std::vector<Picture> pictures;
  std::vector<Sound> sounds;
  std::vector<Particle> particles;
  std::vector<Font> fonts;
  std::vector<Group> groups;
  std::vector<int> cases;           // the cases' sections (`case N` lines), in order: 1, 2, 3 ...
  std::vector<std::string> errors;  // lines that could not be read

  const Picture* picture(std::string_view name) const;
};

Manifest parse_manifest(std::string_view text);
std::optional<std::string> read_file(const std::filesystem::path& path);

// The words of one line of a content list: blanks separate, "quoted names"
// keep their blanks, and a '#' outside quotes ends the line; false for a
// quote left open.
bool split_words(std::string_view line, std::vector<std::string>& words);

// The folders under the content folder.
std::filesystem::path pictures_dir(const std::filesystem::path& assets);
std::filesystem::path sounds_dir(const std::filesystem::path& assets);
std::filesystem::path particles_dir(const std::filesystem::path& assets);
std::filesystem::path fonts_dir(const std::filesystem::path& assets);

// Every picture exists, decodes and has exactly its listed size.
std::vector<std::string> check_pictures(const Manifest& m, const std::filesystem::path& assets);
// Every WAV is 16-bit PCM with samples; every MP3 starts with an ID3 tag or
// an MPEG audio frame.
std::vector<std::string> check_sounds(const Manifest& m, const std::filesystem::path& assets);
// Every particle file is a well-formed emitter property list that has the
// emitter's keys and draws the texture the manifest names.
std::vector<std::string> check_particles(const Manifest& m, const std::filesystem::path& assets);
// Every font file is there and is a TrueType or OpenType font.
std::vector<std::string> check_fonts(const Manifest& m, const std::filesystem::path& assets);
// No two places or labels of a group overlap, and no place reaches into a
// keepout of its group. A picture's size is taken from its file when the
// file can be read (that is the size the game will use), from the manifest
// otherwise.
std::vector<std::string> check_layout(const Manifest& m, const std::filesystem::path& assets);

// The single-file checks, on file contents.
std::optional<std::string> wav_problem(std::string_view bytes);
std::optional<std::string> mp3_problem(std::string_view bytes);
std::optional<std::string> particle_problem(std::string_view text, std::string_view texture);

// Size of an encoded picture, if it decodes.
std::optional<std::pair<int, int>> decoded_size(const std::filesystem::path& path);

// A picture decoded to 8-bit RGBA, rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  int alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};
std::optional<Pixels> decoded(const std::filesystem::path& path);

// CREDITS.md beside the content: its table of files names every file the
// manifest lists (and the font's licence) with what it was made from, and
// nothing else; the sources it names are in its table of sources.
std::vector<std::string> check_credits(const Manifest& m, const std::filesystem::path& assets);

// How the checks write a name and a number in what they report: "name", and
// the number as printf writes it with `format` ("%g", "%.2f").
std::string in_quotes(std::string_view s);
std::string number_text(double v, const char* format = "%g");

}  // namespace content
