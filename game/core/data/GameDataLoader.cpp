/*
 * Reads the JSON tables of a content directory into one GameData and checks them on the way,
 * gathering problems as texts instead of stopping at the first. Each loader opens its file, takes
 * the top-level lists and reads them row by row through ForEachRow; a bad field is reported and
 * mostly replaced by a fallback, so one run can show many problems. References carries the text
 * row count and the product list from the first two loaders to the later ones, which makes the
 * call order in LoadGameData matter. CheckContent runs the same load and prints the errors or a
 * summary.
 */
#include "game/core/data/GameDataLoader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "game/core/data/ColorText.h"
#include "game/core/data/ConfigTimeAllProduct.h"
#include "game/core/data/RowReader.h"
#include "game/core/data/TableFile.h"
#include "game/core/data/TextRow.h"

namespace hm {
namespace {

using nlohmann::json;

constexpr const char* kLanguageFile = "data/language.json";
constexpr const char* kProductsFile = "data/products.json";

// Products 8 (egg), 9 (milk) and 10 (bread) are named by the first order, the tutorial customer
// and the pen sounds.
constexpr size_t kFixedProducts = 11;
// Missions and rooms are checked for exactly these counts, while kFixedProducts is only a lower
// limit.
constexpr size_t kMissions = 9;
constexpr size_t kDecoRooms = 5;

// The text beside each row number says where the row is used; LoadLanguage puts it in the error
// when the table is too short to hold that row.
constexpr std::array<std::pair<int, const char*>, 8> kCodeRows = {{
    {TextRow::LevelRequirement, "the level requirement before a level number"},
    {TextRow::OrderNotComplete, "the notice for an order that is not complete"},
    {TextRow::SellCovered, "the sell button when the stock covers a customer's request"},
    {TextRow::SalePrice, "the sale price of the storage panel"},
    {TextRow::NotEnoughGems, "the notice when gems are short"},
    {TextRow::FreeSpin, "the wheel's free-spin caption"},
    {TextRow::SellShort, "the sell button when the stock falls short"},
    {TextRow::NextOrder, "the label of the next-order countdown"},
}};

constexpr std::array<const char*, 6> kMeshes = {"sphere", "cube", "cylinder", "cone", "capsule", "sheaf"};

// What later tables check their references against; unknown when that file could not be read.
struct References {
    // While this is unset TextRef checks nothing, so an unreadable language file does not also
    // produce an error for each reference to it.
    std::optional<size_t> textRows;
    // Points into the GameData being filled, so the product list must not be replaced or destroyed
    // while later loaders run.
    const std::vector<ItemProduct>* products = nullptr;
};

std::string Row(const std::string& list, size_t index) {
    return list + " row " + std::to_string(index);
}

// Zero itself is refused here, unlike in the AtLeast checks with a limit of 0. Writing the test as
// a negated comparison also refuses NaN, and an absent value is passed over.
void Positive(RowReader& row, const std::string& field, std::optional<float> value) {
    if (value && !(*value > 0)) row.Fail(field, "must be greater than 0 (got " + FormatNumber(*value) + ")");
}

// Rows addressed by position carry their position as id, so a row inserted or dropped shows.
void RowId(RowReader& row, const std::string& field, size_t index, std::map<int, size_t>& seen) {
    const std::optional<int> id = row.Int(field);
    if (!id) return;
    // The map remembers the first row that used an id, and a repeated id gets only the duplicate
    // message. With ids 0, 1, 1 row 2 is reported as a duplicate of row 1; with ids 0, 2 row 1 is
    // reported because it should carry 1.
    const auto [it, fresh] = seen.emplace(*id, index);
    if (!fresh) {
        row.Fail(field,
                 "duplicate id " + std::to_string(*id) + " (also row " + std::to_string(it->second) + ")");
    } else if (*id != static_cast<int>(index)) {
        row.Fail(field, "must equal the row position " + std::to_string(index) + " (got " +
                            std::to_string(*id) + ")");
    }
}

// An empty text passes as well, so a caller that needs digits has to check the length itself.
bool IsHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Gives back the text unchanged, or an empty string once a problem is reported. The value comes in
// separately from its label so that array entries such as UINew[2] can be checked like plain
// fields.
std::string Icon(RowReader& row, const std::string& label, std::optional<std::string> icon) {
    if (!icon) return {};
    bool valid = icon->size() >= 4 && icon->size() <= 6 && IsHex(*icon);
    if (valid) {
        // The length and digit tests come first because stoul throws on text without digits; six
        // digits at most also keep the number in range.
        const unsigned long cp = std::stoul(*icon, nullptr, 16);
        // Unicode ends at 10FFFF, and D800 to DFFF are surrogates that stand for no character. So
        // "1F33E" passes, while "D83D" and "110000" are refused.
        valid = cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (!valid) {
        row.Fail(label,
                 "must be an emoji code point in hex such as \"1F33E\" (got " + json(*icon).dump() + ")");
        return {};
    }
    return *icon;
}

// A missing or malformed colour becomes 0, which is also the value of "#000000"; only the recorded
// error tells them apart.
std::uint32_t Colour(RowReader& row, const std::string& field) {
    const std::optional<std::string> text = row.Text(field);
    if (!text) return 0;
    const std::optional<std::uint32_t> colour = ParseColorText(*text);
    if (!colour) row.Fail(field, "must be a colour \"#RRGGBB\" (got " + json(*text).dump() + ")");
    return colour.value_or(0);
}

std::string Mesh(RowReader& row, const std::string& field) {
    const std::optional<std::string> mesh = row.Text(field);
    if (!mesh) return {};
    // Comparing with a std::string compares the characters, not the pointers held in the array.
    // The message lists the allowed names from that same array, so a name added there is both
    // accepted and shown.
    if (std::find(kMeshes.begin(), kMeshes.end(), *mesh) == kMeshes.end()) {
        std::string names;
        for (const char* name : kMeshes) names += (names.empty() ? "" : ", ") + std::string(name);
        row.Fail(field, "must be one of " + names + " (got " + json(*mesh).dump() + ")");
        return {};
    }
    return *mesh;
}

std::string DecoModel(RowReader& row, const std::string& field) {
    const std::optional<std::string> model = row.Text(field);
    if (!model) return {};
    // Works as Mesh does, against the list of decoration models.
    if (std::find_if(kDecoModels.begin(), kDecoModels.end(), [&](const char* m) { return *model == m; }) ==
        kDecoModels.end()) {
        std::string names;
        for (const char* name : kDecoModels) names += (names.empty() ? "" : ", ") + std::string(name);
        row.Fail(field, "must be one of " + names + " (got " + json(*model).dump() + ")");
        return {};
    }
    return *model;
}

// Texts are stored composed (NFC): a decomposed accent would draw as a separate glyph.
void Composed(RowReader& row, const std::string& field, const std::string& text) {
    // Counts characters from 1 rather than bytes, so the reported place matches what an author
    // sees in the text even after multi-byte letters.
    size_t character = 1;
    for (size_t i = 0; i < text.size(); ++character) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 sequence tells its length: below 80 hex one byte, below E0
        // two, below F0 three, otherwise four.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the first byte: 1F for two bytes, 0F for three, 07
        // for four. The bytes CC 81 give 0C, then 0C shifted by six with 01 added, which is 301, a
        // combining acute accent.
        std::uint32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The bound on i + k keeps a sequence cut off at the end of the text from being read past
        // it.
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // Only the block U+0300 to U+036F is looked for, and the first hit ends the scan, so a
        // text gets at most one such error. An "e" followed by U+0301 is reported at character 2.
        if (cp >= 0x300 && cp <= 0x36F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp));
            row.Fail(field, std::string("is not in composed form (NFC): combining mark U+") + hex +
                                " at character " + std::to_string(character));
            return;
        }
        i += length;
    }
}

// Reads a text that must be neither empty nor decomposed. A text that fails is reported but still
// returned, so the row keeps what the file holds.
std::string DisplayText(RowReader& row, const std::string& field) {
    const std::optional<std::string> text = row.Text(field);
    if (!text) return {};
    if (text->empty()) {
        row.Fail(field, "must not be empty");
    } else {
        Composed(row, field, *text);
    }
    return *text;
}

// Stays silent when the id is absent or the text table was not read. With 40 text rows, ids 0 to
// 39 pass and 40 or -1 is reported.
void TextRef(RowReader& row, const std::string& label, std::optional<int> id, const References& refs) {
    if (!id || !refs.textRows) return;
    if (*id < 0 || static_cast<size_t>(*id) >= *refs.textRows)
        row.Fail(label, "no text row " + std::to_string(*id) + " in " + kLanguageFile + " (" +
                            std::to_string(*refs.textRows) + " rows)");
}

// True means the id was checked and may be used as an index into the products. False covers a bad
// id, which is reported, and also an absent id or unread product table, which are not.
bool ProductRef(RowReader& row, const std::string& label, std::optional<int> id, const References& refs) {
    if (!id || !refs.products) return false;
    if (*id < 0 || static_cast<size_t>(*id) >= refs.products->size()) {
        row.Fail(label, "no product " + std::to_string(*id) + " in " + kProductsFile + " (" +
                            std::to_string(refs.products->size()) + " rows)");
        return false;
    }
    return true;
}

// Runs readRow on each row that is an object. A row of another kind is skipped but keeps its
// index, so in lists sized beforehand the later rows still land in their own places.
// RejectUnknownFields is given no list of names, so it has to follow readRow, which asks for the
// fields the row may have.
template <class Fn>
void ForEachRow(TableFile& file, const json* list, const std::string& where, Fn&& readRow) {
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        RowReader row(file, (*list)[i], Row(where, i));
        if (!row.isObject()) continue;
        readRow(row, i);
        row.RejectUnknownFields();
    }
}

void LoadLanguage(const std::string& dir, std::vector<std::string>& errors, References& refs,
                  ExcelLanguage& out) {
    TableFile file(kLanguageFile, errors);
    if (!file.Load(dir)) return;
    RowReader top(file, file.root(), "");
    const json* rows = top.Array("data");
    top.RejectUnknownFields();
    if (!rows) return;
    // Set before the rows are read: later references are checked against the row count, even when
    // some texts have errors of their own.
    refs.textRows = rows->size();
    out.data.resize(rows->size());
    std::map<int, size_t> seen;
    ForEachRow(file, rows, "data", [&](RowReader& row, size_t i) {
        ItemLanguage& item = out.data[i];
        RowId(row, "id", i, seen);
        // The id is taken from the position, not from the file, so a wrong id that RowId has
        // reported cannot put the item out of step.
        item.id = static_cast<int>(i);
        item.eng = DisplayText(row, "eng");
        item.vni = DisplayText(row, "vni");
    });
    for (const auto& [id, use] : kCodeRows) {
        if (static_cast<size_t>(id) >= rows->size())
            file.Report(Row("data", id),
                        std::string("missing (the game asks for it by number: ") + use + ")");
    }
}

void LoadProducts(const std::string& dir, std::vector<std::string>& errors, References& refs,
                  DataProduct& out) {
    TableFile file(kProductsFile, errors);
    if (!file.Load(dir)) return;
    RowReader top(file, file.root(), "");
    const json* rows = top.Array("listProduct");
    top.RejectUnknownFields();
    if (!rows) return;
    // A short list is reported but still read, so errors in the rows that exist show up in the
    // same run.
    if (rows->size() < kFixedProducts)
        top.Fail("listProduct", "must hold at least " + std::to_string(kFixedProducts) +
                                    " products (8, 9 and 10 have fixed roles), found " +
                                    std::to_string(rows->size()));
    out.listProduct.resize(rows->size());
    std::map<int, size_t> seen;
    ForEachRow(file, rows, "listProduct", [&](RowReader& row, size_t i) {
        ItemProduct& p = out.listProduct[i];
        RowId(row, "id", i, seen);
        p.name = row.Text("name").value_or("");
        const std::optional<int> idLanguage = row.Int("idLanguage");
        TextRef(row, "idLanguage", idLanguage, refs);
        p.idLanguage = idLanguage.value_or(0);
        p.price = row.NumberAtLeast("price", 0).value_or(0);
        p.icon = Icon(row, "icon", row.Text("icon"));
        p.exp = row.NumberAtLeast("exp", 0).value_or(0);
        p.levelUnlock = row.IntAtLeast("levelUnlock", 0).value_or(1);
        p.percent = row.NumberAtLeast("percent", 0).value_or(0);
        // Orders and customers divide by the time and the quantity of every product they may pick:
        // any with a weight, and product 0, which a pick falls back to.
        const bool orderable = i == 0 || p.percent > 0;
        const std::optional<float> time = row.Number("timeProduce");
        if (time && *time < 0) {
            // The time is known to be negative here, so this call serves to report it. The weaker
            // limit applies to all products; the one second minimum below only to those that can
            // be ordered.
            row.AtLeast("timeProduce", time, 0);
        } else if (time && orderable && WholeSeconds(*time) < 1) {
            // A time of 0.9 is above zero yet is cut to 0, so the message adds the cut value to
            // explain the refusal. A plain 0 is refused without that addition.
            std::string got = FormatNumber(*time);
            if (WholeSeconds(*time) != *time)
                got += ", which the boot cuts to " + FormatNumber(WholeSeconds(*time));
            row.Fail("timeProduce",
                     "must be at least 1 second for a product that can be ordered (got " + got + ")");
        }
        // Stored uncut; Config_TimeAllProduct does the cutting as a separate step.
        p.timeProduce = time.value_or(0);
        const std::optional<int> quantity = row.Int("Quantity");
        if (quantity && *quantity < 0) {
            row.AtLeast("Quantity", quantity, 0);
        } else if (quantity && orderable && *quantity < 1) {
            row.Fail("Quantity", "must be at least 1 for a product that can be ordered (got " +
                                     std::to_string(*quantity) + ")");
        }
        p.Quantity = quantity.value_or(1);
        p.mesh = Mesh(row, "mesh");
        p.mat_product = Colour(row, "mat_product");
    });
    // Set only after the last row is read, so LoadLevels can copy finished icons through it. It is
    // also set when rows had errors, since the ids can still be checked against the row count.
    refs.products = &out.listProduct;
}

void LoadLevels(const std::string& dir, std::vector<std::string>& errors, const References& refs,
                std::vector<levelUp>& out) {
    TableFile file("data/levels.json", errors);
    if (!file.Load(dir)) return;
    RowReader top(file, file.root(), "");
    const json* rows = top.Array("dataLevelUp");
    top.RejectUnknownFields();
    if (!rows) return;
    if (rows->size() < 2)
        top.Fail("dataLevelUp",
                 "must hold row 0 and at least level 1, found " + std::to_string(rows->size()) + " rows");
    out.resize(rows->size());
    std::map<int, size_t> seen;
    ForEachRow(file, rows, "dataLevelUp", [&](RowReader& row, size_t i) {
        levelUp& level = out[i];
        RowId(row, "level", i, seen);
        const std::optional<float> expNeed = row.Number("expNeed");
        Positive(row, "expNeed", expNeed);
        level.expNeed = expNeed.value_or(1);
        level.rewardGold = row.IntAtLeast("rewardGold", 0).value_or(0);
        level.rewardGem = row.IntAtLeast("rewardGem", 0).value_or(0);
        // An entry of UINew is an icon, or a product id standing for that product's icon.
        if (const json* icons = row.OptionalArray("UINew")) {
            for (size_t k = 0; k < icons->size(); ++k) {
                const json& entry = (*icons)[k];
                const std::string label = "UINew[" + std::to_string(k) + "]";
                std::string icon;
                if (entry.is_number_integer()) {
                    const std::optional<int> id = row.IntValue(entry, label);
                    // The product's icon is copied, which is why products must be loaded before
                    // levels. For example, the entries 9 and "1F33E" give the icon of product 9
                    // followed by 1F33E itself.
                    if (ProductRef(row, label, id, refs)) icon = (*refs.products)[*id].icon;
                } else if (entry.is_string()) {
                    icon = Icon(row, label, entry.get<std::string>());
                } else {
                    row.Fail(label, "must be an icon code point or a product id, got " + Describe(entry));
                }
                // Pushed even when empty after an error, so that entry k of UINew keeps matching
                // entry k of idName.
                level.UINew.push_back(icon);
            }
        }
        if (const json* names = row.OptionalArray("idName")) {
            for (size_t k = 0; k < names->size(); ++k) {
                const std::string label = "idName[" + std::to_string(k) + "]";
                const std::optional<int> id = row.IntValue((*names)[k], label);
                TextRef(row, label, id, refs);
                level.idName.push_back(id.value_or(0));
            }
        }
        // Both arrays are optional, so this also catches a level that gives icons without captions
        // or the reverse. Rejected entries still count, which keeps one bad entry from causing a
        // second error here.
        if (level.idName.size() != level.UINew.size())
            row.Fail("idName", "must give one caption per entry of \"UINew\" (" +
                                   std::to_string(level.UINew.size()) + "), found " +
                                   std::to_string(level.idName.size()));
        level.targetCameraView = row.OptionalText("targetCameraView").value_or("");
    });
}

void LoadOrders(const std::string& dir, std::vector<std::string>& errors, const References& refs,
                GameData& out) {
    TableFile file("data/orders.json", errors);
    if (!file.Load(dir)) return;
    RowReader top(file, file.root(), "");
    // The three sections are fetched together before anything is filled in, and each is then
    // handled on its own, so losing one does not stop checks on the others.
    const json* first = top.Object("FirstOder");
    const json* oders = top.Array("dataOders");
    const json* oders2 = top.Array("dataOders2");
    top.RejectUnknownFields();

    // The largest number of lines a generated order can have, taken from the longest
    // percentProduct; the scripted first order is measured against it further down.
    size_t longestOrder = 0;
    if (oders) {
        if (oders->empty()) top.Fail("dataOders", "must hold at least one row");
        out.dataOders.resize(oders->size());
        ForEachRow(file, oders, "dataOders", [&](RowReader& row, size_t i) {
            DataOder& oder = out.dataOders[i];
            if (const json* percents = row.Array("percentProduct")) {
                for (size_t k = 0; k < percents->size(); ++k) {
                    const std::string label = "percentProduct[" + std::to_string(k) + "]";
                    const std::optional<float> percent = row.NumberValue((*percents)[k], label);
                    if (percent && (*percent < 0 || *percent > 100))
                        row.Fail(label, "must be between 0 and 100 (got " + FormatNumber(*percent) + ")");
                    oder.percentProduct.push_back(percent.value_or(0));
                }
                longestOrder = std::max(longestOrder, percents->size());
            }
            const std::optional<int> count = row.Int("CountOder");
            row.AtLeast("CountOder", count, 0);
            // Held at 0 or above because the count is cast to size_t below, where -1 would turn
            // into a huge number and cause a second, misleading error.
            oder.CountOder = std::max(0, count.value_or(0));
        });
    }
    if (oders2) {
        out.dataOders2.resize(oders2->size());
        ForEachRow(file, oders2, "dataOders2", [&](RowReader& row, size_t i) {
            DataOder2& scale = out.dataOders2[i];
            scale.Mutiplier = row.IntAtLeast("Mutiplier", 0).value_or(0);
            scale.exp = row.NumberAtLeast("exp", 0).value_or(0);
        });
    }
    // Board position k uses row k of dataOders2, so the largest board needs that many rows.
    if (oders && oders2 && !out.dataOders.empty()) {
        // The table must not be empty here, since the result is dereferenced. Of equal counts the
        // first is found: with counts 3, 6, 6 and five scale rows, row 1 is the one reported.
        const auto largest =
            std::max_element(out.dataOders.begin(), out.dataOders.end(),
                             [](const DataOder& a, const DataOder& b) { return a.CountOder < b.CountOder; });
        if (static_cast<size_t>(largest->CountOder) > oders2->size()) {
            file.Report(Row("dataOders", largest - out.dataOders.begin()),
                        "field \"CountOder\": " + std::to_string(largest->CountOder) + " orders need " +
                            std::to_string(largest->CountOder) + " rows in \"dataOders2\", found " +
                            std::to_string(oders2->size()));
        }
    }

    if (!first) return;
    out.FirstOder.nameOder = "oder 0";
    RowReader order(file, *first, "FirstOder");
    const json* lines = order.Array("ProductNeed");
    order.RejectUnknownFields();
    if (!lines) return;
    if (lines->empty()) order.Fail("ProductNeed", "must hold at least one line");
    // Checked only when dataOders could be read; otherwise longestOrder is still 0 and any line
    // would be too many.
    if (oders && lines->size() > longestOrder)
        order.Fail("ProductNeed", std::to_string(lines->size()) + " lines, but an order card shows at most " +
                                      std::to_string(longestOrder) + " (the longest \"percentProduct\")");
    std::map<int, size_t> products;
    ForEachRow(file, lines, "FirstOder, ProductNeed", [&](RowReader& row, size_t i) {
        ItemOderNeed line;
        const std::optional<int> id = row.Int("idProduct");
        if (ProductRef(row, "idProduct", id, refs)) {
            // Maps a product to the first line that asks for it, so a repeated product is reported
            // with the row it clashes with. Only ids that exist take part.
            const auto [it, fresh] = products.emplace(*id, i);
            if (!fresh)
                row.Fail("idProduct", "product " + std::to_string(*id) + " already has a line (row " +
                                          std::to_string(it->second) + ")");
        }
        line.idProduct = id.value_or(0);
        line.countNeed = row.IntAtLeast("countNeed", 1).value_or(1);
        // Lines are appended rather than placed by index, so a row that is not an object leaves no
        // blank line in the order.
        out.FirstOder.ProductNeed.push_back(line);
    });
}

void LoadMissions(const std::string& dir, std::vector<std::string>& errors, const References& refs,
                  DataMission& out) {
    TableFile file("data/missions.json", errors);
    if (!file.Load(dir)) return;
    RowReader top(file, file.root(), "");
    const json* rows = top.Array("listMission");
    top.RejectUnknownFields();
    if (!rows) return;
    if (rows->size() != kMissions)
        top.Fail("listMission", "must hold " + std::to_string(kMissions) + " missions (ids 0 to 8), found " +
                                    std::to_string(rows->size()));
    out.listMission.resize(rows->size());
    std::map<int, size_t> seen;
    ForEachRow(file, rows, "listMission", [&](RowReader& row, size_t i) {
        Mission& mission = out.listMission[i];
        RowId(row, "id", i, seen);
        mission.name = row.Text("name").value_or("");
        const std::optional<int> idLanguage = row.Int("idLanguage");
        TextRef(row, "idLanguage", idLanguage, refs);
        mission.idLanguage = idLanguage.value_or(0);
        // A mission counts up from 0 by 1 and completes when it meets CountNeed exactly.
        mission.CountNeed = row.IntAtLeast("CountNeed", 1).value_or(1);
        mission.icon = Icon(row, "icon", row.Text("icon"));
        mission.reward = row.NumberAtLeast("reward", 0).value_or(0);
        const std::optional<int> product = row.Int("idProduct");
        // -1 stands for no product and is accepted. Lower numbers get their own message, and the
        // rest go to ProductRef, which also refuses ids past the end of the list.
        if (product && *product < -1) {
            row.Fail("idProduct", "must be -1 (none) or a product id (got " + std::to_string(*product) + ")");
        } else if (product && *product != -1) {
            ProductRef(row, "idProduct", product, refs);
        }
        mission.idProduct = product.value_or(-1);
    });
}

// Customer rows carry no id and refer to no other table, so only the two names are checked and the
// loader needs no References.
void LoadCustomers(const std::string& dir, std::vector<std::string>& errors, std::vector<CustomerName>& out) {
    TableFile file("data/customers.json", errors);
    if (!file.Load(dir)) return;
    RowReader top(file, file.root(), "");
    const json* rows = top.Array("listnameCustomer");
    top.RejectUnknownFields();
    if (!rows) return;
    if (rows->empty()) top.Fail("listnameCustomer", "must hold at least one name");
    out.resize(rows->size());
    ForEachRow(file, rows, "listnameCustomer", [&](RowReader& row, size_t i) {
        out[i].eng = DisplayText(row, "eng");
        out[i].vni = DisplayText(row, "vni");
    });
}

void LoadDeco(const std::string& dir, std::vector<std::string>& errors, const References& refs,
              DataDecoRoom& out) {
    TableFile file("data/deco.json", errors);
    if (!file.Load(dir)) return;
    RowReader top(file, file.root(), "");
    const json* rooms = top.Array("listItemDeco");
    top.RejectUnknownFields();
    if (!rooms) return;
    if (rooms->size() != kDecoRooms)
        top.Fail("listItemDeco", "must hold " + std::to_string(kDecoRooms) + " rooms (one per tab), found " +
                                     std::to_string(rooms->size()));
    out.listItemDeco.resize(rooms->size());
    ForEachRow(file, rooms, "listItemDeco", [&](RowReader& roomRow, size_t r) {
        ItemRoom& room = out.listItemDeco[r];
        room.name = DisplayText(roomRow, "name");
        const std::optional<int> title = roomRow.Int("idLanguage");
        TextRef(roomRow, "idLanguage", title, refs);
        room.idLanguage = title.value_or(-1);
        const json* items = roomRow.Array("listDeco");
        // Leaves only this room; the remaining rooms are still read, and unknown fields of this
        // one are still reported.
        if (!items) return;
        if (items->empty()) roomRow.Fail("listDeco", "a room needs at least one item");
        room.listDeco.resize(items->size());
        // A new map for each room: ids must be unique within their room but, unlike those checked
        // by RowId, may differ from the position and recur in other rooms.
        std::map<int, size_t> ids;
        // The room's own place is put in front, so an error names the room as well as the item row
        // inside it.
        ForEachRow(file, items, roomRow.where() + ", listDeco", [&](RowReader& row, size_t i) {
            ItemDeco& item = room.listDeco[i];
            const std::optional<int> id = row.Int("id");
            if (id) {
                const auto [it, fresh] = ids.emplace(*id, i);
                if (!fresh)
                    row.Fail("id", "duplicate id " + std::to_string(*id) + " (also row " +
                                       std::to_string(it->second) + ")");
            }
            item.id = id.value_or(0);
            item.name = row.Text("name").value_or("");
            const std::optional<std::string> type = row.Text("typeUnlock");
            // An absent type equals none of these words and falls through the whole chain without
            // a further message. After a refused type the item keeps its default typeUnlock.
            if (type == "Gem") {
                item.typeUnlock = TypeUnlockDecoRoom::Gem;
            } else if (type == "Ads") {
                item.typeUnlock = TypeUnlockDecoRoom::Ads;
            } else if (type == "Free" || type == "Gold") {
                row.Fail("typeUnlock", json(*type).dump() +
                                           " items cannot be obtained in the game; use \"Gem\" or \"Ads\"");
            } else if (type) {
                row.Fail("typeUnlock", "must be \"Gem\" or \"Ads\" (got " + json(*type).dump() + ")");
            }
            const std::optional<float> price = row.Number("price");
            // For "Ads" the price is a number of advertisements, so 3 passes and 2.5 does not.
            // Other items may have a fractional price, as long as it is at least 1.
            if (price && type == "Ads" && (*price < 1 || std::trunc(*price) != *price)) {
                row.Fail("price", "must be a whole number of advertisements, at least 1 (got " +
                                      FormatNumber(*price) + ")");
            } else {
                row.AtLeast("price", price, 1);
            }
            item.price = price.value_or(0);
            item.icon = Icon(row, "icon", row.Text("icon"));
            item.levelUnlock = row.IntAtLeast("levelUnlock", 0).value_or(1);
            item.idleGem = row.NumberAtLeast("idleGem", 0).value_or(0);
            item.model = DecoModel(row, "model");
            item.color = Colour(row, "color");
        });
    });
}

}  // namespace

// Returns the data together with the errors, so a caller has to look at the errors before using
// the tables: rows with problems hold fallback values.
GameDataLoad LoadGameData(const std::string& contentDir) {
    GameDataLoad load;
    References refs;
    // Tables that others refer to come first.
    LoadLanguage(contentDir, load.errors, refs, load.data.Language);
    LoadProducts(contentDir, load.errors, refs, load.data.dataProduct);
    LoadLevels(contentDir, load.errors, refs, load.data.dataLevelUp);
    LoadOrders(contentDir, load.errors, refs, load.data);
    LoadMissions(contentDir, load.errors, refs, load.data.dataMission);
    LoadCustomers(contentDir, load.errors, load.data.listnameCustomer);
    LoadDeco(contentDir, load.errors, refs, load.data.DataDeco);
    // The references end with this call, so their pointer into load.data is not used after the
    // result is handed over.
    return load;
}

// Returns 0 for good content and 1 otherwise, which suits a process exit status. On failure each
// problem goes on its own line, followed by the total.
int CheckContent(const std::string& contentDir, std::ostream& out) {
    const GameDataLoad load = LoadGameData(contentDir);
    if (!load.ok()) {
        for (const std::string& error : load.errors) out << error << '\n';
        out << load.errors.size() << (load.errors.size() == 1 ? " problem" : " problems") << " in "
            << contentDir << '\n';
        return 1;
    }
    const GameData& data = load.data;
    size_t items = 0;
    for (const ItemRoom& room : data.DataDeco.listItemDeco) items += room.listDeco.size();
    // Row 0 of the level table is not counted as a level; LoadLevels reports a table with fewer
    // than two rows, so the subtraction does not start from zero.
    out << "content OK: " << data.dataProduct.listProduct.size() << " products, "
        << data.dataLevelUp.size() - 1 << " levels, " << data.dataOders.size() << " order rows, "
        << data.dataMission.listMission.size() << " missions, " << data.listnameCustomer.size()
        << " customer names, " << data.DataDeco.listItemDeco.size() << " decoration rooms with " << items
        << " items, " << data.Language.data.size() << " text rows\n";
    return 0;
}

}  // namespace hm
