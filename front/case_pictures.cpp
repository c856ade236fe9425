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

// The card a section line starts: `case N` starts case N's, `section "NAME"`
// one of no case (the fonts, the sounds). 0 for one of no case, and for a
// case whose number is no card's, which is said in the log.
int card_of_section(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));  // a comment may follow
    text.erase(text.find_last_not_of(" \t\r") + 1);
    if (text.rfind("case ", 0) != 0) return 0;
    int card = 0;
    const char* const end = text.c_str() + text.size();
    const auto read = std::from_chars(text.c_str() + 5, end, card);
    if (read.ec == std::errc{} && read.ptr == end && cases::case_for_card(card)) return card;
    engine::log("the content manifest's section \"%s\" names no case; its pictures are decoded when first drawn",
                text.c_str());
    return 0;
}

// Card by card, read once for each content (a reader, its folder and the
// manifest's version): a section line starts a case or a section of no
// case; `picture "NAME" ...` lines list its pictures.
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
        if (line.rfind("case ", 0) == 0 || line.rfind("section ", 0) == 0) {
            card = card_of_section(line);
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
