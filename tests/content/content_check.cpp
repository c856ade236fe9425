/*
 * Reads a line-based manifest into plain lists, then tests the asset files, the touch layout and
 * the credits table against those lists. Parsing comes first, because the folder-wide checks take
 * the parsed Manifest and the assets folder and share nothing else. Each of them walks its list,
 * gathers one line of text per problem and goes on to the next entry. The testers for a single
 * WAV, MP3 or emitter work on contents already in memory and stop at the first problem, which the
 * folder-wide check reports behind the file's name.
 */
#include "content_check.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace content {
namespace fs = std::filesystem;

// Linear search that returns a pointer into the pictures vector, so the pointer holds only while
// that vector is left unchanged. Null means the name is not listed.
const Picture* Manifest::picture(std::string_view name) const {
  for (const Picture& p : pictures) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// These folder names appear again as text prefixes in check_credits, so a renamed folder has to
// change in both places.
fs::path pictures_dir(const fs::path& assets) { return assets / "pictures"; }
fs::path sounds_dir(const fs::path& assets) { return assets / "sounds"; }
fs::path particles_dir(const fs::path& assets) { return assets / "particles"; }
fs::path fonts_dir(const fs::path& assets) { return assets / "fonts"; }

// Binary mode keeps the bytes as they are on disk, which the offset arithmetic of the WAV and MP3
// tests relies on. An empty file gives an empty string; nullopt means the file could not be
// opened.
std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Words are appended without clearing the vector first, and words found before an unclosed quote
// stay in it when the result is false. A quote also ends a bare word, so ab"c d"e gives the three
// words ab, c d and e.
bool split_words(std::string_view line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      // An empty pair of quotes still yields a word, an empty one, so it counts as an argument.
      words.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t start = i;
      // The stop characters are those the branches above handle. The first character is none of
      // them, so this loop takes at least one and the outer loop moves on.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#' && line[i] != '"') {
        ++i;
      }
      words.emplace_back(line.substr(start, i - start));
    }
  }
  return true;
}

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string number_text(double v, const char* format) {
  // snprintf cuts the text to 31 characters and a terminator, so a long number is shortened rather
  // than written past the buffer.
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

namespace {

// ---------------------------------------------------------------- manifest

bool to_double(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  // The whole word has to be used up: 12px stops at p and is refused, and so is an empty word.
  return ec == std::errc() && ptr == end;
}

bool to_size(const std::string& word, int& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  // Zero, negative, overflowing and partly numeric words all fail. A word such as 0 is still
  // written to out before the result turns false, so out means nothing after a failure.
  return ec == std::errc() && ptr == end && out > 0;
}

}  // namespace

// A bad line is recorded in errors and left out while parsing goes on, so one run reports every
// such line. The checks do not look at errors, so a caller has to read that list itself.
Manifest parse_manifest(std::string_view text) {
  Manifest m;
  // Keyed by kind and name together, so a sound and a picture may share a name but two pictures
  // may not.
  std::set<std::pair<std::string, std::string>> listed;
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline ends at the text's end; pos then becomes size + 1 and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the reported number matches the line
    // in the file.
    ++line_no;

    auto fail = [&](const std::string& why) {
      m.errors.push_back("manifest line " + std::to_string(line_no) + ": " + why);
    };
    std::vector<std::string> w;
    if (!split_words(line, w)) {
      fail("unclosed quote");
      continue;
    }
    if (w.empty()) continue;
    const std::string& kind = w[0];
    // The number of words after the kind, which makes w[n] the last word. The shape tests below
    // compare n before they touch w.
    const size_t n = w.size() - 1;

    if (kind == "picture" || kind == "sound" || kind == "particle" || kind == "font") {
      // The name is taken before the rest of the line is checked, so a malformed entry also
      // reserves it and a later entry of that name is reported as a repeat. Testing n first keeps
      // w[1] from being read when it is absent.
      if (n >= 1 && !listed.insert({kind, w[1]}).second) {
        fail(kind + " " + in_quotes(w[1]) + " is listed twice");
        continue;
      }
    }
    if (kind == "picture") {
      Picture p;
      // Three shapes are allowed: sizes alone (n is 3), sizes and a style word (4), or sizes, like
      // and another picture's name (5). It is tested before to_size, so w[2] and w[3] exist by
      // then.
      const bool tail_ok = n == 3 || (n == 4 && (w[4] == "softdot" || w[4] == "frame")) || (n == 5 && w[4] == "like");
      if (!tail_ok || !to_size(w[2], p.width) || !to_size(w[3], p.height)) {
        fail("picture wants \"NAME\" WIDTH HEIGHT [softdot | frame | like \"OTHER\"]");
        continue;
      }
      p.name = w[1];
      if (n == 4) p.style = w[4];
      if (n == 5) p.like = w[5];
      m.pictures.push_back(p);
    } else if (kind == "sound") {
      Sound s;
      if (n != 3 || !to_double(w[2], s.seconds) || s.seconds <= 0) {
        fail("sound wants \"NAME\" SECONDS STYLE");
        continue;
      }
      s.name = w[1];
      s.style = w[3];
      m.sounds.push_back(s);
    } else if (kind == "particle") {
      if (n != 3) {
        fail("particle wants \"NAME\" STYLE \"TEXTURE\"");
        continue;
      }
      m.particles.push_back({w[1], w[2], w[3]});
    } else if (kind == "font") {
      if (n != 2) {
        fail("font wants \"NAME\" \"FILE\"");
        continue;
      }
      m.fonts.push_back({w[1], w[2]});
    } else if (kind == "case") {
      int number = 0;
      // With two cases stored only 3 is accepted. A refused line stores nothing, so the number
      // expected next stays the same.
      if (n != 1 || !to_size(w[1], number) || number != static_cast<int>(m.cases.size()) + 1) {
        fail("case wants N, the sections of the cases in order from 1");
        continue;
      }
      m.cases.push_back(number);
    } else if (kind == "section") {
      // Only the word count is checked; a section leaves nothing in the manifest.
      if (n != 1) fail("section wants \"NAME\"");
    } else if (kind == "group") {
      if (n != 1) {
        fail("group wants NAME");
        continue;
      }
      // The new group becomes the one that later place, label and keepout lines join. Names are
      // not compared, so two group lines with one name make two groups that are laid out apart.
      m.groups.push_back({w[1], {}});
    } else if (kind == "place" || kind == "label" || kind == "keepout") {
      if (m.groups.empty()) {
        fail(kind + " outside a group");
        continue;
      }
      Item item;
      bool ok = true;
      if (kind == "place") {
        item.kind = Item::Kind::place;
        ok = (n == 3 || n == 5) && to_double(w[2], item.x) && to_double(w[3], item.y);
        // Without the two scale words the item keeps its default scale of 1 by 1.
        if (ok && n == 5) ok = to_double(w[4], item.scale_x) && to_double(w[5], item.scale_y);
      } else {
        item.kind = kind == "label" ? Item::Kind::label : Item::Kind::keepout;
        // Labels and keepouts have no picture to take a size from, so both sides must be given and
        // be above zero.
        ok = n == 5 && to_double(w[2], item.x) && to_double(w[3], item.y) &&
             to_double(w[4], item.width) && to_double(w[5], item.height) && item.width > 0 &&
             item.height > 0;
      }
      if (!ok) {
        fail(kind == "place" ? "place wants \"PICTURE\" X Y [SCALEX SCALEY]"
                             : kind + " wants \"TEXT\" X Y WIDTH HEIGHT");
        continue;
      }
      item.name = w[1];
      m.groups.back().items.push_back(item);
    } else {
      fail("unknown entry " + in_quotes(kind));
    }
  }
  // Done after the last line, so a picture may be like one that is listed further down.
  for (const Picture& p : m.pictures) {
    if (!p.like.empty() && !m.picture(p.like)) {
      m.errors.push_back(in_quotes(p.name) + " is like " + in_quotes(p.like) + ", which is not a listed picture");
    }
  }
  return m;
}

// ---------------------------------------------------------------- pictures

std::optional<Pixels> decoded(const fs::path& path) {
  auto bytes = read_file(path);
  if (!bytes) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so each pixel takes four bytes; channels
  // receives the file's own count and is not used.
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                                                static_cast<int>(bytes->size()), &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  // Copies the pixels so that the stb buffer can be freed here and the caller owns plain memory.
  // Widening w first makes the whole product a size_t, where int could overflow on a large
  // picture.
  Pixels out{w, h, std::vector<unsigned char>(pixels, pixels + static_cast<size_t>(w) * h * 4)};
  stbi_image_free(pixels);
  return out;
}

std::optional<std::pair<int, int>> decoded_size(const fs::path& path) {
  // Decodes the whole picture, not just its header, so damage that stops the decoder also leaves
  // the picture without a size.
  const auto p = decoded(path);
  if (!p) return std::nullopt;
  return std::make_pair(p->width, p->height);
}

std::vector<std::string> check_pictures(const Manifest& m, const fs::path& assets) {
  std::vector<std::string> problems;
  for (const Picture& p : m.pictures) {
    const fs::path path = pictures_dir(assets) / p.name;
    if (!fs::exists(path)) {
      problems.push_back(in_quotes(p.name) + " is missing");
      continue;
    }
    auto size = decoded_size(path);
    if (!size) {
      problems.push_back(in_quotes(p.name) + " does not decode: " + stbi_failure_reason());
      continue;
    }
    // The match is exact: a 128 x 64 file listed as 64 x 64 is reported with both sizes.
    if (size->first != p.width || size->second != p.height) {
      problems.push_back(in_quotes(p.name) + " is " + std::to_string(size->first) + " x " +
                         std::to_string(size->second) + ", its place needs " +
                         std::to_string(p.width) + " x " + std::to_string(p.height));
    }
  }
  return problems;
}

// ---------------------------------------------------------------- sounds

namespace {

// Puts four bytes together lowest first, so 24 08 00 00 in hex gives 0x0824, or 2084. The casts to
// unsigned char stop bytes from 0x80 up from being sign-extended. The caller must make sure that
// at + 3 lies inside the data.
uint32_t le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

// Walks the RIFF chunks and decides at the first data chunk; nullopt means it passed, and whatever
// follows that chunk is not looked at.
std::optional<std::string> wav_problem(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    return "no RIFF/WAVE header";
  }
  // The size field leaves out the first 8 bytes of the file. Adding 8ull makes the sum 64-bit, so
  // a size near the 32-bit limit cannot wrap round and pass. Extra bytes after the RIFF data are
  // accepted.
  if (le32(b, 4) + 8ull > b.size()) return "RIFF size runs past the end of the file";
  bool have_format = false;
  uint16_t block_align = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    const uint64_t size = le32(b, at + 4);
    const size_t body = at + 8;
    // Every read inside a chunk depends on this bound, and the 64-bit size keeps the sum from
    // wrapping.
    if (body + size > b.size()) return "chunk \"" + std::string(id) + "\" runs past the end of the file";
    if (id == "fmt ") {
      // The last field read below, the bits per sample, takes bytes 14 and 15 of the chunk, hence
      // at least 16.
      if (size < 16) return "fmt chunk too short";
      const uint16_t format = le16(b, body);
      const uint16_t channels = le16(b, body + 2);
      const uint32_t rate = le32(b, body + 4);
      block_align = le16(b, body + 12);
      const uint16_t bits = le16(b, body + 14);
      if (format != 1) return "not PCM (format " + std::to_string(format) + ")";
      if (bits != 16) return std::to_string(bits) + "-bit samples, not 16-bit";
      if (channels < 1 || channels > 2) return std::to_string(channels) + " channels";
      if (rate == 0) return "sample rate 0";
      // Two bytes per sample and channel: 2 for mono, 4 for stereo.
      if (block_align != channels * 2) return "block align does not match the channels";
      have_format = true;
    } else if (id == "data") {
      // Also guards the division below, since block_align stays 0 until a fmt chunk has passed.
      if (!have_format) return "data before the fmt chunk";
      // A stereo chunk of 10 bytes leaves 10 % 4 = 2 and is refused, because it ends in the middle
      // of a sample pair.
      if (size == 0 || size % block_align != 0) return "no whole samples in the data chunk";
      bool any_sound = false;
      for (size_t i = body; i + 1 < body + size; i += 2) {
        const auto v = static_cast<int16_t>(le16(b, i));
        any_sound = any_sound || v != 0;
        // One sample at 32767, -32767 or -32768 is enough to fail the file; 32766 either way still
        // passes.
        if (v >= 32767 || v <= -32767) return "reaches full scale (it clips)";
      }
      if (!any_sound) return "the samples are all silent";
      return std::nullopt;
    }
    // RIFF pads chunks of odd length to an even offset, so a 5-byte chunk moves on by 6. Without
    // the extra byte the next chunk id would be read one byte early.
    at = body + size + (size & 1);
  }
  return have_format ? "no data chunk" : "no fmt chunk";
}

// Looks only at an optional ID3 tag and the first frame header; later frames are not read.
std::optional<std::string> mp3_problem(std::string_view b) {
  size_t at = 0;
  if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
    // ID3v2: a 10-byte header with a syncsafe size, then the MPEG frames
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    // Each syncsafe byte carries seven bits, so a set top bit means the size is malformed.
    if ((byte(6) | byte(7) | byte(8) | byte(9)) & 0x80) return "bad ID3 tag size";
    // Joins four groups of seven bits: bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, and without a
    // footer the audio is then expected at offset 267.
    const size_t tag = (size_t{byte(6)} << 21) | (size_t{byte(7)} << 14) | (size_t{byte(8)} << 7) | byte(9);
    const bool footer = byte(5) & 0x10;
    at = 10 + tag + (footer ? 10 : 0);
  }
  // Catches files that are too short as well as a tag whose size points past the end, before the
  // header bytes are read.
  if (at + 4 > b.size()) return "no MPEG audio frame";
  const auto h0 = static_cast<unsigned char>(b[at]);
  const auto h1 = static_cast<unsigned char>(b[at + 1]);
  const auto h2 = static_cast<unsigned char>(b[at + 2]);
  // The frame sync is eleven set bits: all of the first byte and the top three of the second.
  if (h0 != 0xFF || (h1 & 0xE0) != 0xE0) return "no MPEG frame sync where the audio should start";
  if (((h1 >> 3) & 3) == 1) return "reserved MPEG version";
  if (((h1 >> 1) & 3) == 0) return "reserved MPEG layer";
  if ((h2 >> 4) == 0xF) return "bad bitrate in the first frame";
  if (((h2 >> 2) & 3) == 3) return "bad sample rate in the first frame";
  return std::nullopt;
}

std::vector<std::string> check_sounds(const Manifest& m, const fs::path& assets) {
  std::vector<std::string> problems;
  for (const Sound& s : m.sounds) {
    const fs::path path = sounds_dir(assets) / s.name;
    auto bytes = read_file(path);
    if (!bytes) {
      problems.push_back(in_quotes(s.name) + " is missing");
      continue;
    }
    std::string ext = path.extension().string();
    // Lower case lets .WAV and .wav take the same path. Taking the character as unsigned matters
    // because tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    std::optional<std::string> problem;
    // The extension alone picks the test, so an MP3 named .wav fails for its missing RIFF header.
    if (ext == ".wav") {
      problem = wav_problem(*bytes);
    } else if (ext == ".mp3") {
      problem = mp3_problem(*bytes);
    } else {
      problem = "is neither .wav nor .mp3";
    }
    if (problem) problems.push_back(in_quotes(s.name) + ": " + *problem);
  }
  return problems;
}

// ---------------------------------------------------------------- particles

namespace {

// A small reader for the flat XML property lists of the emitters: the
// prolog, then <plist><dict> with <key> and value elements.
struct XmlToken {
  // The kind empty stands for a self-closed tag such as true/, which gives a single token and has
  // no close token to match.
  enum class Kind { open, close, empty, text } kind;
  std::string value;  // tag name or text
};

// Turns the text into a flat list of tokens in document order and returns the first problem, or
// nullopt. Nesting is checked here with the stack of open names, so particle_problem can step
// through the list by index and trust that each close matches its open.
std::optional<std::string> xml_tokens(std::string_view s, std::vector<XmlToken>& out) {
  size_t i = 0;
  std::vector<std::string> open;
  bool root_seen = false;
  while (i < s.size()) {
    if (s[i] == '<') {
      // Has to come before the general tag case, because a comment may contain a closing angle
      // bracket that would end the tag too soon.
      if (s.substr(i, 4) == "<!--") {
        size_t end = s.find("-->", i);
        if (end == std::string_view::npos) return "unclosed comment";
        i = end + 3;
        continue;
      }
      size_t end = s.find('>', i);
      if (end == std::string_view::npos) return "unclosed tag";
      std::string_view tag = s.substr(i + 1, end - i - 1);
      i = end + 1;
      // The prolog and doctype give no token and may stand only before the root element.
      if (tag.starts_with('?') || tag.starts_with('!')) {
        if (root_seen) return "declaration inside the document";
        continue;
      }
      if (tag.starts_with('/')) {
        std::string name(tag.substr(1));
        // A closing tag must name the innermost open element, so crossed tags fail here.
        if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
        open.pop_back();
        out.push_back({XmlToken::Kind::close, name});
        continue;
      }
      const bool empty = tag.ends_with('/');
      if (empty) tag.remove_suffix(1);
      // Attributes are dropped: a plist tag with a version attribute yields just the name plist.
      std::string name(tag.substr(0, tag.find_first_of(" \t\r\n")));
      if (name.empty()) return "tag without a name";
      // A tag met while nothing is open starts a root element, and only one is allowed.
      if (open.empty()) {
        if (root_seen) return "a second root element";
        root_seen = true;
      }
      if (empty) {
        out.push_back({XmlToken::Kind::empty, name});
      } else {
        open.push_back(name);
        out.push_back({XmlToken::Kind::open, name});
      }
    } else {
      // Text runs to the next tag or comment, so a comment inside a value splits it into two text
      // tokens, and particle_problem accepts only one.
      size_t end = s.find('<', i);
      if (end == std::string_view::npos) end = s.size();
      std::string raw(s.substr(i, end - i));
      i = end;
      std::string text;
      for (size_t k = 0; k < raw.size(); ++k) {
        if (raw[k] != '&') {
          text += raw[k];
          continue;
        }
        static const std::pair<const char*, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool known = false;
        for (auto [entity, ch] : entities) {
          if (raw.compare(k, std::char_traits<char>::length(entity), entity) == 0) {
            text += ch;
            // One less than the entity's length, since the loop adds one itself: for a
            // four-character entity at k = 3, k becomes 6 and then 7.
            k += std::char_traits<char>::length(entity) - 1;
            known = true;
            break;
          }
        }
        // Only the five named entities are known; numeric character references and a bare
        // ampersand are refused.
        if (!known) return "unknown entity in text";
      }
      // Drops the indentation between tags so that the reader does not have to skip it. Other text
      // keeps its surrounding blanks.
      if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
      if (open.empty()) return "text outside the root element";
      out.push_back({XmlToken::Kind::text, text});
    }
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  if (!root_seen) return "no root element";
  return std::nullopt;
}

// Each emitter must have all of these keys; further keys are allowed and go unchecked. A name
// added here becomes a requirement for every particle file.
const char* const kEmitterKeys[] = {
    "maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed", "speedVariance",
    "gravityx", "gravityy", "particleLifespan", "particleLifespanVariance", "startParticleSize",
    "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
    "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
    "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
    "startColorVarianceAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
    "finishColorAlpha", "finishColorVarianceRed", "finishColorVarianceGreen",
    "finishColorVarianceBlue", "finishColorVarianceAlpha", "sourcePositionVariancex",
    "sourcePositionVariancey", "radialAcceleration", "tangentialAcceleration", "textureFileName",
    "blendFuncSource", "blendFuncDestination"};

}  // namespace

// Steps through the tokens with one index in the fixed order plist, dict, then key and value
// pairs, and afterwards checks the collected entries against the required keys and the texture.
std::optional<std::string> particle_problem(std::string_view text, std::string_view texture) {
  std::vector<XmlToken> t;
  if (auto bad = xml_tokens(text, t)) return "not well-formed XML: " + *bad;
  using K = XmlToken::Kind;
  size_t i = 0;
  // False once the tokens run out, so a list that ends early falls into the error returns below
  // instead of being read past its end.
  auto is = [&](K kind, std::string_view value) {
    return i < t.size() && t[i].kind == kind && t[i].value == value;
  };
  if (!is(K::open, "plist")) return "the root is not <plist>";
  ++i;
  if (!is(K::open, "dict")) return "<plist> does not hold a <dict>";
  ++i;
  std::map<std::string, std::pair<std::string, std::string>> entries;  // key -> (type, text)
  // Each round either returns or moves i past one key and its value, so the loop ends.
  while (!is(K::close, "dict")) {
    if (!is(K::open, "key")) return "expected a <key> in the <dict>";
    ++i;
    std::string key;
    if (i < t.size() && t[i].kind == K::text) key = t[i++].value;
    if (!is(K::close, "key")) return "a <key> holds more than its name";
    ++i;
    if (i >= t.size()) return "key " + in_quotes(key) + " has no value";
    std::string type = t[i].value, value;
    // The booleans come as one self-closed token; the other types need an open token, at most one
    // text and a close, so a self-closed string is refused.
    if (t[i].kind == K::empty && (type == "true" || type == "false")) {
      ++i;
    } else if (t[i].kind == K::open && (type == "real" || type == "integer" || type == "string")) {
      ++i;
      if (i < t.size() && t[i].kind == K::text) value = t[i++].value;
      if (!is(K::close, type)) return "the value of " + in_quotes(key) + " is not plain text";
      ++i;
    } else {
      return "key " + in_quotes(key) + " has no <real>, <integer>, <string>, <true/> or <false/> value";
    }
    if (type == "real" || type == "integer") {
      double v = 0;
      // Trimmed for the number test only; the stored value keeps its blanks. For blank text
      // find_last_not_of gives npos, npos + 1 wraps to 0 and the erase empties the string, which
      // to_double then refuses.
      std::string trimmed = value;
      trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
      trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
      if (!to_double(trimmed, v)) return "the value of " + in_quotes(key) + " is not a number";
    }
    // emplace does not replace an existing entry, so its false result reveals a repeated key.
    if (!entries.emplace(key, std::make_pair(type, value)).second) return "key " + in_quotes(key) + " twice";
  }
  ++i;
  if (!is(K::close, "plist")) return "more than one <dict> in the <plist>";

  for (const char* key : kEmitterKeys) {
    auto it = entries.find(key);
    if (it == entries.end()) return "key " + in_quotes(key) + " is missing";
    // textureFileName is the one required key that holds text; real or integer will do for each of
    // the others.
    const bool wants_text = std::string_view(key) == "textureFileName";
    const std::string& type = it->second.first;
    if (wants_text ? type != "string" : (type != "real" && type != "integer")) {
      return "key " + in_quotes(key) + (wants_text ? " is not a <string>" : " is not a number");
    }
  }
  // The loop above has shown that the key exists, so the lookup does not insert an empty entry.
  // The comparison is exact, blanks and case included.
  if (entries["textureFileName"].second != texture) {
    return "draws " + in_quotes(entries["textureFileName"].second) + ", the manifest says " + in_quotes(texture);
  }
  return std::nullopt;
}

std::vector<std::string> check_particles(const Manifest& m, const fs::path& assets) {
  std::vector<std::string> problems;
  for (const Particle& p : m.particles) {
    // Does not skip the file, so one particle can be reported both for an unlisted texture and for
    // a fault in its own file.
    if (!m.picture(p.texture)) {
      problems.push_back(in_quotes(p.name) + ": its texture " + in_quotes(p.texture) + " is not a listed picture");
    }
    auto text = read_file(particles_dir(assets) / p.name);
    if (!text) {
      problems.push_back(in_quotes(p.name) + " is missing");
      continue;
    }
    if (auto bad = particle_problem(*text, p.texture)) problems.push_back(in_quotes(p.name) + ": " + *bad);
  }
  return problems;
}

// ---------------------------------------------------------------- fonts

std::vector<std::string> check_fonts(const Manifest& m, const fs::path& assets) {
  std::vector<std::string> problems;
  for (const Font& f : m.fonts) {
    auto bytes = read_file(fonts_dir(assets) / f.file);
    if (!bytes) {
      problems.push_back("font " + in_quotes(f.name) + ": " + in_quotes(f.file) + " is missing");
      continue;
    }
    const std::string_view b = *bytes;
    // Judges by the first four bytes alone. The explicit length 4 is needed because the signature
    // begins with a zero byte, at which a view made from the plain literal would end.
    const bool truetype = b.size() >= 4 && (b.substr(0, 4) == std::string_view("\0\1\0\0", 4) ||
                                            b.substr(0, 4) == "true" || b.substr(0, 4) == "OTTO");
    if (!truetype) problems.push_back("font " + in_quotes(f.name) + ": " + in_quotes(f.file) + " is not a TrueType font");
  }
  return problems;
}

// ---------------------------------------------------------------- layout

std::vector<std::string> check_layout(const Manifest& m, const fs::path& assets) {
  std::vector<std::string> problems;
  // Remembers sizes by picture name across groups, so a picture placed several times is decoded
  // once.
  std::map<std::string, std::pair<int, int>> file_sizes;
  auto size_of = [&](const Picture& p) {
    auto it = file_sizes.find(p.name);
    if (it == file_sizes.end()) {
      auto decoded = decoded_size(pictures_dir(assets) / p.name);
      // A file that cannot be decoded falls back to its listed size, so the layout is still
      // checked; check_pictures reports the file itself.
      it = file_sizes.emplace(p.name, decoded.value_or(std::make_pair(p.width, p.height))).first;
    }
    return it->second;
  };

  struct Box {
    const Item* item;
    double w, h;
    // An item's x and y are its centre: x = 100 with w = 40 spans 80 to 120.
    double left() const { return item->x - w / 2; }
    double right() const { return item->x + w / 2; }
    double bottom() const { return item->y - h / 2; }
    double top() const { return item->y + h / 2; }
    std::string describe() const {
      const char* what = item->kind == Item::Kind::place ? "" : item->kind == Item::Kind::label ? "label " : "keepout ";
      return what + in_quotes(item->name) + " " + number_text(w) + "x" + number_text(h) + " at (" +
             number_text(item->x) + ", " + number_text(item->y) + ")";
    }
  };
  // Boxes that only touch along an edge do not overlap.
  auto overlap = [](const Box& a, const Box& b) {
    return a.left() < b.right() && b.left() < a.right() && a.bottom() < b.top() && b.bottom() < a.top();
  };

  // Boxes are compared only within their own group, so items of different groups may share the
  // same spot.
  for (const Group& g : m.groups) {
    std::vector<Box> boxes;
    for (const Item& item : g.items) {
      if (item.kind != Item::Kind::place) {
        boxes.push_back({&item, item.width, item.height});
        continue;
      }
      const Picture* p = m.picture(item.name);
      if (!p) {
        // The item is reported once and gets no box, so it takes no part in the overlap test.
        problems.push_back(g.name + ": " + in_quotes(item.name) + " is not a listed picture");
        continue;
      }
      auto [w, h] = size_of(*p);
      // The scale applies to the picture's size: 64 x 32 at 0.5 by 0.5 takes up 32 x 16.
      boxes.push_back({&item, w * item.scale_x, h * item.scale_y});
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      // Starting at i + 1 visits each pair once and never compares a box with itself.
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        const bool a_keepout = a.item->kind == Item::Kind::keepout;
        const bool b_keepout = b.item->kind == Item::Kind::keepout;
        if (a_keepout && b_keepout) continue;
        // a keepout bars pictures only; labels may stand in it
        if ((a_keepout && b.item->kind != Item::Kind::place) ||
            (b_keepout && a.item->kind != Item::Kind::place)) {
          continue;
        }
        if (!overlap(a, b)) continue;
        if (a_keepout || b_keepout) {
          // The skips above leave only a picture against a keepout here, in either order, so the
          // box that is not the keepout is the picture.
          const Box& pic = a_keepout ? b : a;
          const Box& zone = a_keepout ? a : b;
          problems.push_back(g.name + ": " + pic.describe() + " reaches into " + zone.describe());
        } else {
          problems.push_back(g.name + ": " + a.describe() + " overlaps " + b.describe());
        }
      }
    }
  }
  return problems;
}

// ---------------------------------------------------------------- credits

namespace {

// The cells of a Markdown table row "| a | b |", trimmed, without backquotes.
std::vector<std::string> cells_of(std::string_view line) {
  std::vector<std::string> cells;
  // An empty result means the line is not a table row; the caller skips such lines.
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return cells;
  line = line.substr(1, line.size() - 2);
  size_t start = 0;
  // The equal case matters: when the last cell is blank, start lands exactly on the end and an
  // empty cell is still added. The row | a | | therefore gives a and an empty cell, which
  // check_credits reports as lacking its sources.
  while (start <= line.size()) {
    // A bar separates cells only with a blank on both sides, so a bar inside a word stays in its
    // cell.
    const size_t bar = line.find(" | ", start);
    std::string_view cell = line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '`')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '`')) cell.remove_suffix(1);
    cells.emplace_back(cell);
    if (bar == std::string_view::npos) break;
    start = bar + 3;
  }
  return cells;
}

}  // namespace

std::vector<std::string> check_credits(const Manifest& m, const fs::path& assets) {
  std::vector<std::string> problems;
  const auto text = read_file(assets / "CREDITS.md");
  if (!text) return {"CREDITS.md is missing"};
  std::map<std::string, std::string> files;  // file -> made from
  std::string sources, section;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) {
      section = line.substr(3);
      continue;
    }
    const auto cells = cells_of(line);
    // Skips ordinary text and the dashed line under a table's header.
    if (cells.empty() || cells[0].rfind("---", 0) == 0) continue;
    if (section == "Sources") {
      // Source rows are kept as raw text, because the tests below only search them for names.
      sources += line + "\n";
    } else if (section == "Files" && cells[0] != "file") {
      if (cells.size() != 2 || cells[1].empty()) {
        // The row is not stored, so a listed file with such a row is also reported further down as
        // having no origin.
        problems.push_back("CREDITS.md: a row without its sources: " + line);
      } else if (!files.emplace(cells[0], cells[1]).second) {
        problems.push_back("CREDITS.md names " + in_quotes(cells[0]) + " twice");
      }
    }
  }
  // Builds the names as the Files table writes them, with the folder in front and a forward slash.
  std::vector<std::string> listed;
  for (const Picture& p : m.pictures) listed.push_back("pictures/" + p.name);
  for (const Sound& s : m.sounds) listed.push_back("sounds/" + s.name);
  for (const Particle& p : m.particles) listed.push_back("particles/" + p.name);
  for (const Font& f : m.fonts) listed.push_back("fonts/" + f.file);
  for (const std::string& file : listed) {
    const auto row = files.find(file);
    if (row == files.end()) {
      problems.push_back("CREDITS.md does not say what " + in_quotes(file) + " is made from");
      continue;
    }
    if (row->second.find("emoji") != std::string::npos &&
        sources.find("@iconify-json/fluent-emoji-flat") == std::string::npos)
      problems.push_back("CREDITS.md: " + in_quotes(file) + " is drawn from emoji, but no emoji set is among the sources");
    // Matched rows are removed, so what remains after the loop is the set of rows no listed file
    // asked for.
    files.erase(row);
  }
  for (const auto& [file, from] : files) {
    if (file.rfind("fonts/", 0) == 0) continue;  // the font's licence beside it
    problems.push_back("CREDITS.md names " + in_quotes(file) + ", which the manifest does not list");
  }
  // Required whatever the manifest lists, unlike the emoji licence below, which matters only when
  // the emoji set is named.
  if (sources.find("fonts-dejavu-core") == std::string::npos)
    problems.push_back("CREDITS.md: the sources do not name the font's package, fonts-dejavu-core");
  if (sources.find("@iconify-json/fluent-emoji-flat") != std::string::npos && sources.find("MIT") == std::string::npos)
    problems.push_back("CREDITS.md: the emoji set is named without its licence");
  return problems;
}

}  // namespace content
