/*
 * Judges the farm from values handed in and keeps no state of its own, so a decision depends on
 * its arguments alone. Held and Add let a Stock be shorter than the product list: reading past its
 * end gives zero and adding past its end grows it. Plans builds such a stock of needs for
 * SellProduct's planned amount, while the customer and recipe rules subtract a kept stock before
 * they compare. Choose then ranks the jobs by priority and distance.
 */
#include "game/bot/PlayChoice.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "game/core/data/ItemProduct.h"

namespace hm::PlayChoice {

namespace {

float Price(const std::vector<ItemProduct>& products, int id) {
    return id >= 0 && size_t(id) < products.size() ? products[size_t(id)].price : 0.f;
}

// Grows the stock up to the id, which lets Plans start from an empty vector. A negative id or a
// count of zero or less leaves it unchanged.
void Add(Stock& stock, int id, int count) {
    if (id < 0 || count <= 0) return;
    if (size_t(id) >= stock.size()) stock.resize(size_t(id) + 1, 0);
    stock[size_t(id)] += count;
}

}  // namespace

int Held(const Stock& stock, int id) {
    return id >= 0 && size_t(id) < stock.size() ? stock[size_t(id)] : 0;
}

bool FeedPen(const PenSight& pen, const Stock& stock) {
    return pen.status == StatusAnimal::hungry && Held(stock, pen.idFood) >= pen.foodNeed;
}

bool BuyPlot(const PlotSight& plot, double gold, int level) {
    return level >= plot.levelUnlock && plot.priceLeft > 0.f && gold >= double(plot.priceLeft);
}

// An order without lines counts as covered.
bool ClaimOrder(const std::vector<OrderLine>& lines, const Stock& stock) {
    for (const OrderLine& line : lines)
        if (Held(stock, line.idProduct) < line.count) return false;
    return true;
}

CustomerAnswer AnswerCustomer(const std::vector<OrderLine>& request, const Stock& stock, const Stock& kept,
                              const std::vector<int>& made) {
    bool covered = true;
    for (const OrderLine& line : request) {
        // With 5 held and 3 kept, 2 are spare: a line for 2 is covered and a line for 3 is short.
        if (Held(stock, line.idProduct) - Held(kept, line.idProduct) >= line.count) continue;
        covered = false;
        // One short line that nothing makes refuses the whole request, whatever the other lines
        // hold.
        if (std::find(made.begin(), made.end(), line.idProduct) == made.end()) return CustomerAnswer::Refuse;
    }
    return covered ? CustomerAnswer::Sell : CustomerAnswer::Wait;
}

Stock Plans(const std::vector<PenFood>& pens, const std::vector<std::vector<ItemMaterial>>& recipes) {
    Stock plans;
    for (const PenFood& pen : pens) Add(plans, pen.idFood, pen.foodNeed);
    for (const std::vector<ItemMaterial>& recipe : recipes)
        for (const ItemMaterial& m : recipe) Add(plans, m.id, m.totalNeed);
    return plans;
}

std::optional<int> RecipeToStart(const std::vector<RecipeSight>& recipes, const Stock& stock,
                                 const Stock& kept, const std::vector<ItemProduct>& products) {
    std::optional<int> best;
    float bestGain = 0.f;
    for (size_t i = 0; i < recipes.size(); ++i) {
        const RecipeSight& recipe = recipes[i];
        if (recipe.status != StatusMachine::none || !recipe.unlocked || recipe.materials.empty()) continue;
        bool enough = true;
        float cost = 0.f;
        for (const ItemMaterial& m : recipe.materials) {
            enough = enough && Held(stock, m.id) - Held(kept, m.id) >= m.totalNeed;
            cost += Price(products, m.id) * float(m.totalNeed);
        }
        const float gain = Price(products, recipe.idProduct) - cost;
        // Starting from a gain of 0 drops recipes that merely break even, and on equal gains the
        // earlier recipe stays. An output priced 50 from two materials at 10 gains 30.
        if (enough && gain > bestGain) {
            best = int(i);
            bestGain = gain;
        }
    }
    return best;
}

bool SellProduct(int held, int planned) {
    // The half rounds down: of 13 held, 6 would go and 7 stay, so the sale needs a plan of 7 or
    // less. At 12 nothing is sold.
    return held > kSellAbove && held - held / 2 >= planned;
}

std::optional<size_t> Choose(const std::vector<Job>& jobs, const glm::vec3& farmer) {
    std::optional<size_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Height is left out of the distance; at equal priority and distance the earlier job
        // stays.
        const float d = glm::distance(glm::vec2(jobs[i].at.x, jobs[i].at.z), glm::vec2(farmer.x, farmer.z));
        if (!best || jobs[i].priority > jobs[*best].priority ||
            (jobs[i].priority == jobs[*best].priority && d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace hm::PlayChoice
