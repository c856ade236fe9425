#include "front/case_pictures.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "cases/catalogue.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/texture_cache.h"

namespace front {
namespace {

// The card a heading line ("# ----...---- case N") starts; 0 for a heading
// of no case (the fonts, the sounds), and for one whose number is no card's,
// which is said in the log.
int card_of_heading(const std::string& line) {
    const std::size_t at = line.rfind(" case ");
    if (at == std::string::npos) return 0;
    int card = 0;
    const auto read = std::from_chars(line.c_str() + at + 6, line.c_str() + line.size(), card);
    if (read.ec == std::errc{} && cases::case_for_card(card)) return card;
    engine::log("the content manifest's heading \"%s\" names no case; its pictures are decoded when first drawn",
                line.c_str());
    return 0;
}

// Card by card, read once for each content (a reader, its folder and the
// manifest's version): a heading line starts a case; `picture "NAME" ...`
// lines list its pictures.
const std::map<int, std::vector<std::string>>& listed() {
    static std::string read_from;
    static std::map<int, std::vector<std::string>> cards;
    engine::ContentReader& reader = engine::content_reader();
    char at[32];
    std::snprintf(at, sizeof at, "%p|", static_cast<const void*>(&reader));
    const std::string from = at + reader.version_of("manifest.txt") + "|" + engine::content_root();
    if (from == read_from) return cards;
    read_from = from;
    cards.clear();
    const auto bytes = reader.read("manifest.txt");
    if (!bytes) {
        engine::log("no content manifest in %s; every picture is decoded when first drawn",
                    engine::content_root().c_str());
        return cards;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    int card = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# ---", 0) == 0) {
            card = card_of_heading(line);
            continue;
        }
        if (card < 1 || line.rfind("picture \"", 0) != 0) continue;
        const std::size_t end = line.find('"', 9);
        if (end != std::string::npos && end > 9) cards[card].push_back(line.substr(9, end - 9));
    }
    return cards;
}

}  // namespace

const std::vector<std::string>& case_pictures(int card) {
    static const std::vector<std::string> none;
    const auto& cards = listed();
    auto it = cards.find(card);
    return it == cards.end() ? none : it->second;
}

void expect_case_pictures(int card) {
    if (engine::director().render_backend()) engine::texture_cache().expect(case_pictures(card));
}

void expect_no_case_pictures() {
    if (!engine::texture_cache().expected().empty()) engine::texture_cache().expect({});
}

}  // namespace front
