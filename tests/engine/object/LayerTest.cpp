/*
 * Checks that setting a layer recursively changes the object it is called on and everything below
 * it, but neither its parent nor unrelated objects.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Layers : public testing_support::EngineFixture {};

TEST_F(Layers, SetLayerRecursivelyReachesEveryObjectBelowInactiveOnesIncluded) {
    GameObject* card = Make("Card");
    GameObject* model = Make("Model", &card->transform());
    GameObject* hidden = Make("Hidden", &model->transform());
    GameObject* deep = Make("Deep", &hidden->transform());
    hidden->SetActive(false);
    GameObject* other = Make("Other");
    // Deep is inactive only through Hidden, so the walk must pass through an inactive object to
    // reach it.
    model->SetLayerRecursively(5);
    EXPECT_EQ(card->layer, 0); // above: untouched
    for (GameObject* go : {model, hidden, deep}) EXPECT_EQ(go->layer, 5) << go->name;
    EXPECT_EQ(other->layer, 0);
    card->SetLayerRecursively(9);
    for (GameObject* go : {card, model, hidden, deep}) EXPECT_EQ(go->layer, 9) << go->name;
}

} // namespace
