/*
 * Turns the content manifest into lists of picture names by case and passes one case's list to the
 * texture cache. The parsed map is kept between calls and read again only when the content root
 * changes or is empty. The two expect functions set or clear what the cache is told to prepare.
 */
#include "front/case_pictures.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/texture_cache.h"

namespace front {
namespace {

// Card by card, read once per content folder: a heading line
// "# ----...---- case N" starts a case; `picture "NAME" ...` lines list its pictures.
const std::map<int, std::vector<std::string>>& listed() {
    static std::string root;
    static std::map<int, std::vector<std::string>> cards;
    if (root == engine::content_root() && !root.empty()) return cards;
    root = engine::content_root();
    // Lists that case_pictures returned earlier end here, so no caller may keep one across a
    // change of root.
    cards.clear();
    std::ifstream in(root + "/manifest.txt");
    if (!in) {
        engine::log("no content manifest in %s; every picture is decoded when first drawn", root.c_str());
        return cards;
    }
    int card = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# ---", 0) == 0) {
            const std::size_t at = line.rfind(" case ");
            // A heading without a case number gives 0, so the pictures under it are skipped.
            card = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 6);
            continue;
        }
        if (card < 1 || line.rfind("picture \"", 0) != 0) continue;
        // The name starts after nine characters: picture "fox.png" has its closing quote at 16,
        // giving seven characters.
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
