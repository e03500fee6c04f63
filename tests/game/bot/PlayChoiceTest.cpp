/*
 * Checks the decisions a farm-playing bot makes, as plain functions of what it sees: feeding,
 * buying plots, claiming orders, answering customers, starting recipes, selling and picking the
 * next job. No scene is needed, since each answer depends only on the values passed in. Stock is a
 * list of counts indexed by product id, and an id past its end counts as none held. Several
 * decisions also take a second such list of goods to keep back, which is subtracted before
 * anything is spent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/bot/PlayChoice.h"
#include "game/core/data/ItemProduct.h"

namespace hm {
namespace {

using PlayChoice::Stock;

// Wheat, corn, egg, bread, popcorn by id 0..4, priced so that bread pays and popcorn does not.
std::vector<ItemProduct> Products() {
    // A product's id is its index here, so the order of the prices must match the ids used in the
    // recipes below.
    std::vector<ItemProduct> products(5);
    const float prices[] = {2.f, 3.f, 4.f, 15.f, 8.f};
    for (size_t i = 0; i < products.size(); ++i) products[i].price = prices[i];
    return products;
}

TEST(PlayChoiceTest, APenIsFedOnlyWhenHungryAndTheFoodIsInStock) {
    struct Case {
        StatusAnimal status;
        int held;
        bool feed;
    };
    // The pen needs three of its food: exactly three is enough, two is not, and a pen that is
    // growing or ready to harvest is not fed however much is held.
    for (const Case& c : {Case{StatusAnimal::hungry, 3, true}, Case{StatusAnimal::hungry, 7, true},
                          Case{StatusAnimal::hungry, 2, false}, Case{StatusAnimal::hungry, 0, false},
                          Case{StatusAnimal::grow, 9, false}, Case{StatusAnimal::harvest, 9, false}}) {
        const Stock stock{0, c.held};  // the food is product 1
        EXPECT_EQ(PlayChoice::FeedPen({c.status, 1, 3}, stock), c.feed)
            << "status " << int(c.status) << ", " << c.held << " held";
    }
    // Food of an id the stock does not list is not held.
    EXPECT_FALSE(PlayChoice::FeedPen({StatusAnimal::hungry, 9, 1}, Stock{5, 5}));
}

TEST(PlayChoiceTest, APlotIsBoughtOnlyWhenItsLevelIsReachedAndTheGoldPaysItOff) {
    struct Case {
        float priceLeft;
        int levelUnlock;
        double gold;
        int level;
        bool buy;
    };
    // Gold equal to the price left is enough, 149.9 for 150 is not, and a level above the required
    // one is fine. The last case has nothing left to pay, so there is nothing to buy even with
    // gold and level to spare.
    for (const Case& c :
         {Case{150.f, 5, 150., 5, true}, Case{150.f, 5, 1000., 9, true}, Case{150.f, 5, 149.9, 5, false},
          Case{150.f, 5, 1000., 4, false}, Case{40.f, 5, 45., 5, true}, Case{0.f, 1, 100., 3, false}}) {
        EXPECT_EQ(PlayChoice::BuyPlot({c.priceLeft, c.levelUnlock}, c.gold, c.level), c.buy)
            << c.priceLeft << " left, level " << c.levelUnlock << ", " << c.gold << " gold at level "
            << c.level;
    }
}

TEST(PlayChoiceTest, AnOrderIsClaimedOnlyWhenTheStockCoversEveryLine) {
    // Each line is a product id and a count: six eggs and one bread.
    const std::vector<PlayChoice::OrderLine> order{{2, 6}, {3, 1}};
    EXPECT_TRUE(PlayChoice::ClaimOrder(order, Stock{0, 0, 6, 1}));
    EXPECT_TRUE(PlayChoice::ClaimOrder(order, Stock{0, 0, 9, 4}));
    EXPECT_FALSE(PlayChoice::ClaimOrder(order, Stock{0, 0, 5, 1}));  // one egg short
    EXPECT_FALSE(PlayChoice::ClaimOrder(order, Stock{0, 0, 6, 0}));  // no bread
    EXPECT_FALSE(PlayChoice::ClaimOrder(order, Stock{0, 0, 6}));     // bread beyond the list
}

TEST(PlayChoiceTest, ACustomerIsSoldToOverWhatIsKeptRefusedWhatTheFarmCannotMakeElseLeftWaiting) {
    using Answer = PlayChoice::CustomerAnswer;
    const std::vector<int> made{0, 2, 3};  // the farm makes wheat, eggs and bread, no corn
    struct Case {
        std::vector<PlayChoice::OrderLine> request;
        Stock stock;
        Stock kept;
        Answer answer;
        const char* why;
    };
    // The free amount is stock less kept: in the second case 9 - 5 = 4 eggs and 2 - 1 = 1 bread,
    // just enough. When something is short, the answer is Wait if the farm makes it and Refuse if
    // it does not. Stock is looked at first, so corn already in storage sells although corn is not
    // made. An empty kept list holds nothing back.
    const Case cases[] = {
        {{{2, 4}}, {0, 0, 4}, {}, Answer::Sell, "the stock covers it"},
        {{{2, 4}, {3, 1}}, {0, 0, 9, 2}, {0, 0, 5, 1}, Answer::Sell, "covered with the kept goods left"},
        {{{2, 4}}, {0, 0, 6}, {0, 0, 3}, Answer::Wait, "selling would take the eggs an order needs"},
        {{{2, 4}}, {0, 0, 3}, {}, Answer::Wait, "one egg short, and the hens lay more"},
        {{{1, 2}}, {}, {}, Answer::Refuse, "nothing on the farm makes corn"},
        {{{2, 4}, {1, 2}}, {0, 0, 4}, {}, Answer::Refuse, "the eggs are there, the corn never will be"},
        {{{1, 2}}, {0, 2}, {}, Answer::Sell, "the corn in storage sells, though the farm makes none"},
        {{{7, 1}}, {0, 0, 4}, {}, Answer::Refuse, "a product past the stock's list"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayChoice::AnswerCustomer(c.request, c.stock, c.kept, made), c.answer) << c.why;
}

TEST(PlayChoiceTest, TheRecipeStartedIsAnIdleUnlockedOneThatPaysWithTheHensFoodKept) {
    const std::vector<ItemProduct> products = Products();
    // Bread sells for 15 and uses three wheat at 2 each, 6 in all, so it pays.
    const PlayChoice::RecipeSight bread{3, StatusMachine::none, {{0, 3}}, true};
    const PlayChoice::RecipeSight popcorn{4, StatusMachine::none, {{1, 3}}, true};  // 8 for 9 of corn
    const Stock henFood{3};                                                         // three wheat
    // The result is an index into the list passed in, not a product id: bread is second, so 1. Six
    // wheat less the hens' three leaves exactly the three it needs.
    EXPECT_EQ(PlayChoice::RecipeToStart({popcorn, bread}, Stock{6, 9}, henFood, products), 1);
    // Five wheat with three kept for the hens leaves two: not enough for bread.
    EXPECT_EQ(PlayChoice::RecipeToStart({popcorn, bread}, Stock{5, 9}, henFood, products), std::nullopt);
    // The same five wheat suffice once nothing is kept back.
    EXPECT_EQ(PlayChoice::RecipeToStart({bread}, Stock{5}, Stock{}, products), 0);
    // Twenty wheat rules out a shortage, so only the machine's status can be what stops the
    // recipe.
    for (StatusMachine busy : {StatusMachine::wait, StatusMachine::inProduce, StatusMachine::harvest}) {
        PlayChoice::RecipeSight running = bread;
        running.status = busy;
        EXPECT_EQ(PlayChoice::RecipeToStart({running}, Stock{20}, Stock{}, products), std::nullopt);
    }
    PlayChoice::RecipeSight locked = bread;
    locked.unlocked = false;
    EXPECT_EQ(PlayChoice::RecipeToStart({locked}, Stock{20}, Stock{}, products), std::nullopt);
}

TEST(PlayChoiceTest, PlansKeepThePensFoodAndOneRunOfEachRecipe) {
    // The first list is the pens' food, the second the ingredients of each recipe. Wheat adds up
    // across both: 3 + 3 + 2 = 8, with 3 corn and 2 eggs.
    const Stock plans = PlayChoice::Plans({{0, 3}, {1, 3}}, {{{0, 3}}, {{0, 2}, {2, 2}}});
    EXPECT_EQ(plans, (Stock{8, 3, 2}));
    // Half the stock goes in a sale; it is sold only when the other half still covers the plans.
    EXPECT_FALSE(PlayChoice::SellProduct(PlayChoice::kSellAbove, 0));
    // The threshold itself is not enough; the stock must be above it.
    EXPECT_TRUE(PlayChoice::SellProduct(PlayChoice::kSellAbove + 1, 0));
    // Selling half of 16 leaves 8, which covers plans of 8 but not of 9.
    EXPECT_TRUE(PlayChoice::SellProduct(16, 8));
    EXPECT_FALSE(PlayChoice::SellProduct(16, 9));
}

TEST(PlayChoiceTest, TheMostPressingJobComesFirstThenTheNearest) {
    const glm::vec3 farmer(0.f);
    EXPECT_EQ(PlayChoice::Choose({}, farmer), std::nullopt);
    // Each job is a priority and a place. The two of priority 5 beat the nearer job of priority 2,
    // and between them about 8.5 away beats 20, so index 2 wins.
    EXPECT_EQ(
        PlayChoice::Choose({{2, {1.f, 0.f, 0.f}}, {5, {20.f, 0.f, 0.f}}, {5, {-8.f, 0.f, 3.f}}}, farmer),
        size_t(2));
    // On the ground the first job is 4 away and the second 5. Counting its height of 9, the first
    // would be about 9.8 away and lose.
    EXPECT_EQ(PlayChoice::Choose({{3, {0.f, 9.f, 4.f}}, {3, {0.f, 0.f, 5.f}}}, farmer), size_t(0))
        << "height does not count";
}

}  // namespace
}  // namespace hm
