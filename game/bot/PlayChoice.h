#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/farm/ListProduce.h"
#include "game/farm/StatusAnimal.h"

namespace hm {

struct ItemProduct;

// The play bot's judgement, apart from the screen it reads: each rule takes what the player can
// see (the stock, the gold, a pen's state, a plot's sign, an order's lines) and says what a
// steady player does with it.
namespace PlayChoice {

// Units held of each product, by product id (an id past the end holds none).
using Stock = std::vector<int>;
int Held(const Stock& stock, int id);

struct PenSight {
    StatusAnimal status = StatusAnimal::hungry;
    int idFood = 0;
    int foodNeed = 1;
};
// Feeding takes the food from storage; when it is short the game offers to sell it for gems or
// a video, which a steady player does not take.
bool FeedPen(const PenSight& pen, const Stock& stock);

struct PlotSight {
    float priceLeft = 0.f;
    int levelUnlock = 1;
};
// A plot takes gold while the farmer stands on it; only one the gold pays off in full is bought,
// so no gold lies half-spent on a plot.
bool BuyPlot(const PlotSight& plot, double gold, int level);

struct OrderLine {
    int idProduct = 0;
    int count = 0;
};
// An order is handed in only when the stock covers every line.
bool ClaimOrder(const std::vector<OrderLine>& lines, const Stock& stock);

// Units of each product kept back for what the farm needs next: the pens' food and one run of
// every recipe it can make. Indexed like Stock.
struct PenFood {
    int idFood = 0;
    int foodNeed = 0;
};
Stock Plans(const std::vector<PenFood>& pens, const std::vector<std::vector<ItemMaterial>>& recipes);

// A waiting customer's request, judged on the stock as the storage shows it: sold when the
// stock covers every line over what is kept (the pens' food, the open orders' lines, so that the
// board is not starved); refused when a short line is a product nothing on the farm makes yet (the
// waiting spot is better free for a request the farm can fill); otherwise the customer is left
// waiting while the farm makes the rest. made lists the products the farm makes.
enum class CustomerAnswer { Sell, Refuse, Wait };
CustomerAnswer AnswerCustomer(const std::vector<OrderLine>& request, const Stock& stock, const Stock& kept,
                              const std::vector<int>& made);

// The recipe to start next on a machine: an idle one whose materials the stock holds over what is
// kept (the pens' food, the open orders), paying most (its output's price over its materials');
// none when nothing idle pays. A recipe is unlocked once the player's level has reached its output.
struct RecipeSight {
    int idProduct = 0;
    StatusMachine status = StatusMachine::none;
    std::vector<ItemMaterial> materials;
    bool unlocked = true;
};
std::optional<int> RecipeToStart(const std::vector<RecipeSight>& recipes, const Stock& stock,
                                 const Stock& kept, const std::vector<ItemProduct>& products);

// The storage panel's sale offers half the stock at once; a product is sold when that half still
// leaves its plans covered and the stock has piled up past kSellAbove.
constexpr int kSellAbove = 12;
bool SellProduct(int held, int planned);

// A thing to do on the farm: how much it matters (higher first) and where it is. The nearest of
// the most pressing is done first.
struct Job {
    int priority = 0;
    glm::vec3 at{0.f};
};
// The index of the job to do, none when the list is empty.
std::optional<size_t> Choose(const std::vector<Job>& jobs, const glm::vec3& farmer);

}  // namespace PlayChoice

}  // namespace hm
